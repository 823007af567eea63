// What the program's HTTP service does of its own accord, as its native source has it;
// command-contract.test.ts holds these copies against that source.

/** Milliseconds of the whole exchange for a caller that sends no `timeout`. */
export const SERVICE_DEFAULT_TIMEOUT_MS = 60_000;

/** The service's refusal of an exchange that reached its bound: a plain text, no error object. */
export const SERVICE_TIMED_OUT_TEXT = 'request timed out';
