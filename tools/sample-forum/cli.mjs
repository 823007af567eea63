#!/usr/bin/env node
// node tools/sample-forum/cli.mjs [--port N] [--lifetime SECONDS (0: until stopped; default 3600)]
// Prints "port=N" once listening.
import { LOOPBACK_DEFAULTS, announce, fail } from '../lib/cli.mjs';
import { startSampleForum } from './forum.mjs';

// Both flags are numbers, so the value is checked before the flag's name.
const options = { ...LOOPBACK_DEFAULTS };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const n = Number(argv[i + 1]);
  if (!Number.isInteger(n) || n < 0) fail('sample-forum', `${argv[i]} needs a whole number`);
  if (argv[i] === '--port') options.port = n;
  else if (argv[i] === '--lifetime') options.lifetimeMs = n * 1000;
  else fail('sample-forum', `unknown option ${argv[i]}`);
}
announce(await startSampleForum(options));
