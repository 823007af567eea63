import { describe, expect, it } from 'vitest';
import { ApiError, isRetryableError } from './api-error';

describe('ApiError', () => {
  const url = 'https://site.example/api/servers';

  it('names the address and status, without a body part when the body is empty', () => {
    const error = new ApiError(url, 404, 'Not Found', '');
    expect(error.name).toBe('ApiError');
    expect(error.status).toBe(404);
    expect(error.message).toBe('API请求失败: https://site.example/api/servers - 状态码: 404 Not Found');
  });

  it('shows only the first 200 characters of a long body', () => {
    const body = 'x'.repeat(200) + 'TAIL'.repeat(75);
    const error = new ApiError(url, 500, 'Internal Server Error', body);
    expect(error.message).toBe(`API请求失败: ${url} - 状态码: 500 Internal Server Error - 响应: ${'x'.repeat(200)}`);
  });
});

describe('isRetryableError', () => {
  it.each([
    [new ApiError('u', 500, '', ''), true],
    [new ApiError('u', 503, '', ''), true],
    [new ApiError('u', 499, '', ''), false],
    [new ApiError('u', 404, '', ''), false],
    [new TypeError('Failed to fetch'), true],
    [new SyntaxError('Unexpected token'), true],
    ['a refusal text', true],
  ])('%s → %s', (error, expected) => {
    expect(isRetryableError(error)).toBe(expected);
  });
});
