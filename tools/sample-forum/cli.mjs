#!/usr/bin/env node
// node tools/sample-forum/cli.mjs [--port N] [--lifetime SECONDS (0: until stopped; default 3600)]
// Prints "port=N" once listening.
import { startSampleForum } from './forum.mjs';

const options = { lifetimeMs: 3600_000 };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const n = Number(argv[i + 1]);
  if (!Number.isInteger(n) || n < 0) {
    process.stderr.write(`sample-forum: ${argv[i]} needs a whole number\n`);
    process.exit(2);
  }
  if (argv[i] === '--port') options.port = n;
  else if (argv[i] === '--lifetime') options.lifetimeMs = n * 1000;
  else {
    process.stderr.write(`sample-forum: unknown option ${argv[i]}\n`);
    process.exit(2);
  }
}
const forum = await startSampleForum(options);
process.stdout.write(`port=${forum.port}\n`);
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => forum.close().then(() => process.exit(0)));
