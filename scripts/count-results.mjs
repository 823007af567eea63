// Reads one runner's result file and prints "passed failed". A missing or unreadable file counts as one failure.
import { readFileSync } from 'node:fs';

const [kind, file] = process.argv.slice(2);
let text;
try {
  text = readFileSync(file, 'utf8');
} catch {
  console.log('0 1');
  process.exit(0);
}

function counts() {
  switch (kind) {
    case 'junit': {
      const tests = Number(/<testsuite[^>]*\stests="(\d+)"/.exec(text)?.[1] ?? 0);
      const failures = Number(/<testsuite[^>]*\sfailures="(\d+)"/.exec(text)?.[1] ?? 0);
      const errors = Number(/<testsuite[^>]*\serrors="(\d+)"/.exec(text)?.[1] ?? 0);
      const skipped = Number(/<testsuite[^>]*\sskipped="(\d+)"/.exec(text)?.[1] ?? 0);
      return [tests - failures - errors - skipped, failures + errors];
    }
    case 'vitest': {
      const json = JSON.parse(text);
      const failedSuites = (json.testResults ?? []).filter((r) => r.status === 'failed' && r.assertionResults?.length === 0).length;
      return [json.numPassedTests ?? 0, (json.numFailedTests ?? 0) + failedSuites];
    }
    case 'playwright': {
      const stats = JSON.parse(text).stats ?? {};
      return [stats.expected ?? 0, (stats.unexpected ?? 0) + (stats.flaky ?? 0)];
    }
    case 'tap': {
      const pass = Number(/^# pass (\d+)/m.exec(text)?.[1] ?? 0);
      const fail = Number(/^# fail (\d+)/m.exec(text)?.[1] ?? 0);
      const cancelled = Number(/^# cancelled (\d+)/m.exec(text)?.[1] ?? 0);
      return [pass, fail + cancelled];
    }
    default:
      return [0, 1];
  }
}

try {
  const [p, f] = counts();
  console.log(`${p} ${f}`);
} catch {
  console.log('0 1');
}
