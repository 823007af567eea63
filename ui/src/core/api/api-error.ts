import { apiTexts } from './api-texts';

const BODY_PREVIEW_LENGTH = 200;

/** A non-2xx answer of the site. */
export class ApiError extends Error {
  readonly status: number;

  constructor(url: string, status: number, statusText: string, body: string) {
    const preview = body ? apiTexts.responseBody(body.slice(0, BODY_PREVIEW_LENGTH)) : '';
    super(apiTexts.requestFailed(url, status, statusText) + preview);
    this.name = 'ApiError';
    this.status = status;
  }
}

/** Client errors (below 500) are final; everything else may pass on a second try. */
export function isRetryableError(error: unknown): boolean {
  if (error instanceof ApiError) return error.status >= 500;
  return true;
}
