import { describe, expect, it } from 'vitest';
import { backgroundImageStyle, cssUrl } from './background-style';

describe('background style', () => {
  it.each([
    ['data:image/png;base64,AAAA', 'url("data:image/png;base64,AAAA")'],
    ['data:image/svg+xml,<svg a="1"/>', 'url("data:image/svg+xml,<svg a=\\22 1\\22 />")'],
    ['a\\b\nc', 'url("a\\5c b\\a c")'],
  ])('quotes %s as one url token', (value, css) => {
    expect(cssUrl(value)).toBe(css);
  });

  it.each([
    '',
    'https://tracker.example/pixel.png',
    'javascript:alert(1)',
    'data:text/html,<b>x</b>',
    '") ; color: red',
  ])('ignores %s', (value) => {
    expect(backgroundImageStyle(value)).toBeUndefined();
  });

  it('covers the page with an image data URL', () => {
    expect(backgroundImageStyle('data:image/jpeg;base64,/9j/')).toEqual({
      backgroundImage: 'url("data:image/jpeg;base64,/9j/")',
      backgroundSize: 'cover',
      backgroundPosition: 'center',
      backgroundRepeat: 'no-repeat',
      backgroundAttachment: 'fixed',
    });
  });
});
