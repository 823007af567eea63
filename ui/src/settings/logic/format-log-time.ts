const two = (n: number) => String(n).padStart(2, '0');

/** The local time of day as HH:MM:SS. */
export function formatLogTime(timestamp: number): string {
  const time = new Date(timestamp);
  return `${two(time.getHours())}:${two(time.getMinutes())}:${two(time.getSeconds())}`;
}
