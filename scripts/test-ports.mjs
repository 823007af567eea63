#!/usr/bin/env node
// The loopback ports of the test build's site, forum and update host, kept in a file of the
// test build folder so that a later run builds nothing anew while they stay free.
//
//   node scripts/test-ports.mjs pick FILE    the file's ports when all are free, else new free ones
//                                            (written to FILE); prints "SITE FORUM UPDATE"
//   node scripts/test-ports.mjs hold FILE    keeps them bound (refusing connections) until SIGTERM or until
//                                            its parent ends; prints "held" once they are
//   node scripts/test-ports.mjs check FILE   exit 0 when all are free, else one line naming the port taken
//
// New ports lie in 20000-32767, below Linux's ephemeral range, so that no outgoing connection of
// this machine is ever given one of them.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { createServer } from 'node:net';

const ROLES = ['site', 'forum', 'update'];
const LOW = 20000;
const HIGH = 32767;

/** Binds 127.0.0.1:port; resolves with the bound server, or null when someone holds the port. */
function bind(port) {
  return new Promise((resolve) => {
    const server = createServer();
    server.once('error', () => resolve(null));
    // Node binds a TCP port only by listening; a holder drops whatever connects (see hold).
    server.listen({ port, host: '127.0.0.1', exclusive: true, backlog: 0 }, () => resolve(server));
  });
}

const release = (servers) => Promise.all(servers.map((s) => new Promise((r) => s.close(r))));

async function takenOf(ports) {
  for (const role of ROLES) {
    const server = await bind(ports[role]);
    if (!server) return role;
    await release([server]);
  }
  return null;
}

function read(file) {
  try {
    const ports = JSON.parse(readFileSync(file, 'utf8'));
    return ROLES.every((r) => Number.isInteger(ports[r]) && ports[r] > 0 && ports[r] < 65536) ? ports : null;
  } catch {
    return null;
  }
}

async function pick(file) {
  const kept = existsSync(file) ? read(file) : null;
  if (kept && !(await takenOf(kept))) return kept;
  for (;;) {
    const ports = {};
    const held = [];
    for (const role of ROLES) {
      let server = null;
      while (!server) {
        ports[role] = LOW + Math.floor(Math.random() * (HIGH - LOW + 1));
        if (!held.some((s) => s.address().port === ports[role])) server = await bind(ports[role]);
      }
      held.push(server);
    }
    await release(held);
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, `${JSON.stringify(ports)}\n`);
    return ports;
  }
}

const describe = (ports, role) => `port ${ports[role]} (the test build's ${role === 'update' ? 'update host' : role} address)`;

const [command, file] = process.argv.slice(2);
if (!file || !['pick', 'hold', 'check'].includes(command)) {
  process.stderr.write('usage: test-ports.mjs pick|hold|check FILE\n');
  process.exit(2);
}
if (command === 'pick') {
  const ports = await pick(file);
  process.stdout.write(`${ROLES.map((r) => ports[r]).join(' ')}\n`);
} else {
  const ports = read(file);
  if (!ports) {
    process.stderr.write(`${file} names no ports; run "pick" first\n`);
    process.exit(2);
  }
  if (command === 'check') {
    const taken = await takenOf(ports);
    if (taken) {
      process.stdout.write(`${describe(ports, taken)} is taken by another program\n`);
      process.exit(1);
    }
  } else {
    const held = [];
    for (const role of ROLES) {
      const server = await bind(ports[role]);
      if (!server) {
        process.stdout.write(`${describe(ports, role)} is taken by another program\n`);
        await release(held);
        process.exit(1);
      }
      held.push(server);
    }
    // Connections are refused rather than queued while the ports are held.
    for (const server of held) server.on('connection', (socket) => socket.destroy());
    process.stdout.write('held\n');
    const end = () => release(held).then(() => process.exit(0));
    process.on('SIGTERM', end);
    process.on('SIGINT', end);
    // A runner that died without a word leaves no ports held behind it.
    const parent = process.ppid;
    setInterval(() => process.ppid !== parent && end(), 1000);
  }
}
