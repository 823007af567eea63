#!/usr/bin/env node
// node tools/sample-site/cli.mjs [--port N] [--count N] [--servers 127.0.0.1:27015,...|--servers-file list.json]
//   [--favorites N] [--seed N] [--lifetime SECONDS (0: until stopped; default 3600)] [--static DIR]
// Prints "port=N" once listening.
import { readFileSync } from 'node:fs';
import { startSampleSite } from './site.mjs';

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
      case '--count': options.count = number(i); break;
      case '--favorites': options.favorites = number(i); break;
      case '--seed': options.seed = number(i); break;
      case '--lifetime': options.lifetimeMs = number(i) * 1000; break;
      case '--static': options.staticDir = value(i); break;
      case '--servers': options.servers = value(i).split(',').map((s) => s.trim()).filter(Boolean); break;
      case '--servers-file': {
        const list = JSON.parse(readFileSync(value(i), 'utf8'));
        if (!Array.isArray(list) || !list.every((s) => typeof s === 'string')) throw new Error('--servers-file needs a JSON array of "host:port" texts');
        options.servers = list;
        break;
      }
      default: throw new Error(`unknown option ${argv[i]}`);
    }
  }
  for (const address of options.servers ?? []) {
    if (!/^[^:\s]+:\d{1,5}$/.test(address)) throw new Error(`not a host:port address: ${address}`);
  }
  return options;
}

let options;
try {
  options = parse(process.argv.slice(2));
} catch (error) {
  process.stderr.write(`sample-site: ${error.message}\n`);
  process.exit(2);
}
const site = await startSampleSite(options);
process.stdout.write(`port=${site.port}\n`);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    site.close().then(() => process.exit(0));
  });
}
