#!/usr/bin/env node
// node tools/sample-update/cli.mjs [--port N] [--mode newer|same|mandatory|...] [--version V] [--delay MS]
//   [--status N] [--lifetime SECONDS (0: until stopped; default 3600)]
// Prints "port=N" once listening.
import { LOOPBACK_DEFAULTS, LOOPBACK_FLAGS, announce, fail, parseFlags } from '../lib/cli.mjs';
import { startSampleUpdate } from './server.mjs';

const parse = (argv) => parseFlags(argv, LOOPBACK_DEFAULTS, {
  ...LOOPBACK_FLAGS,
  '--mode': (o, read) => { o.mode = read.text(); },
  '--version': (o, read) => { o.version = read.text(); },
  '--delay': (o, read) => { o.delayMs = read.number(); },
  '--status': (o, read) => { o.status = read.number(); },
});

let host;
try {
  host = await startSampleUpdate(parse(process.argv.slice(2)));
} catch (error) {
  fail('sample-update', error.message);
}
announce(host);
