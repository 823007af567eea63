#!/usr/bin/env node
// node tools/sample-update/cli.mjs [--port N] [--mode newer|same|mandatory|...] [--version V] [--delay MS]
//   [--status N] [--lifetime SECONDS (0: until stopped; default 3600)]
// Prints "port=N" once listening.
import { startSampleUpdate } from './server.mjs';

function parse(argv) {
  const options = { lifetimeMs: 3600_000 };
  const value = (i) => {
    if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
    return argv[i + 1];
  };
  const number = (i) => {
    const n = Number(value(i));
    if (!Number.isInteger(n) || n < 0) throw new Error(`${argv[i]} needs a whole number`);
    return n;
  };
  for (let i = 0; i < argv.length; i += 2) {
    switch (argv[i]) {
      case '--port': options.port = number(i); break;
      case '--mode': options.mode = value(i); break;
      case '--version': options.version = value(i); break;
      case '--delay': options.delayMs = number(i); break;
      case '--status': options.status = number(i); break;
      case '--lifetime': options.lifetimeMs = number(i) * 1000; break;
      default: throw new Error(`unknown option ${argv[i]}`);
    }
  }
  return options;
}

let host;
try {
  host = await startSampleUpdate(parse(process.argv.slice(2)));
} catch (error) {
  process.stderr.write(`sample-update: ${error.message}\n`);
  process.exit(2);
}
process.stdout.write(`port=${host.port}\n`);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    host.close().then(() => process.exit(0));
  });
}
