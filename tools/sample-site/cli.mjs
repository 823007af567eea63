#!/usr/bin/env node
// node tools/sample-site/cli.mjs [--port N] [--count N] [--servers 127.0.0.1:27015,...|--servers-file list.json]
//   [--favorites N] [--seed N] [--lifetime SECONDS (0: until stopped; default 3600)] [--static DIR]
// Prints "port=N" once listening.
import { readFileSync } from 'node:fs';
import { LOOPBACK_DEFAULTS, LOOPBACK_FLAGS, announce, fail, parseFlags } from '../lib/cli.mjs';
import { startSampleSite } from './site.mjs';

function parse(argv) {
  const options = parseFlags(argv, LOOPBACK_DEFAULTS, {
    ...LOOPBACK_FLAGS,
    '--count': (o, read) => { o.count = read.number(); },
    '--favorites': (o, read) => { o.favorites = read.number(); },
    '--seed': (o, read) => { o.seed = read.number(); },
    '--static': (o, read) => { o.staticDir = read.text(); },
    '--servers': (o, read) => { o.servers = read.text().split(',').map((s) => s.trim()).filter(Boolean); },
    '--servers-file': (o, read) => {
      const list = JSON.parse(readFileSync(read.text(), 'utf8'));
      const valid = (s) => typeof s === 'string' || (typeof s?.address === 'string');
      if (!Array.isArray(list) || !list.every(valid)) throw new Error('--servers-file needs a JSON array of "host:port" texts or { "address": "host:port", ...fields } objects');
      o.servers = list;
    },
  });
  for (const entry of options.servers ?? []) {
    const address = typeof entry === 'string' ? entry : entry.address;
    if (!/^[^:\s]+:\d{1,5}$/.test(address)) throw new Error(`not a host:port address: ${address}`);
  }
  return options;
}

let options;
try {
  options = parse(process.argv.slice(2));
} catch (error) {
  fail('sample-site', error.message);
}
announce(await startSampleSite(options));
