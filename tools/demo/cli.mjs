#!/usr/bin/env node
// node tools/demo/cli.mjs --build DIR [--update same|newer] [--game-ports own|any] [--program PATH [-- ARG...]]
// Starts the demo world for the build folder DIR, says what listens where, then runs PATH (the
// program, with the arguments after "--") and stops the world when the program has ended, a
// restarted one included; without --program it runs until SIGINT or SIGTERM.
import { spawn } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import { fail, parseFlags } from '../lib/cli.mjs';
import { newRunMark, processesOfRun, RUN_MARK } from './run-processes.mjs';
import { DEMO_SERVERS, startDemoWorld } from './world.mjs';

const RESTART_POLL_MS = 500;

const argv = process.argv.slice(2);
const split = argv.includes('--') ? argv.indexOf('--') : argv.length;
let options;
try {
  options = parseFlags(argv.slice(0, split), { build: 'build', update: 'same', gamePorts: 'own' }, {
    '--build': (o, read) => { o.build = read.text(); },
    '--update': (o, read) => { o.update = read.text(); },
    // "any": free ports, so that a test leaves the demo's own to an open `make run`.
    '--game-ports': (o, read) => {
      o.gamePorts = read.text();
      if (!['own', 'any'].includes(o.gamePorts)) throw new Error('--game-ports is own or any');
    },
    '--program': (o, read) => { o.program = read.text(); },
  });
} catch (error) {
  fail('demo', error.message);
}
const programArgs = argv.slice(split + 1);

let world;
try {
  const gamePorts = options.gamePorts === 'any' ? DEMO_SERVERS.map(() => 0) : undefined;
  world = await startDemoWorld({ build: options.build, update: options.update, gamePorts });
} catch (error) {
  fail('demo', error.message);
}
process.stdout.write(`Demo servers:\n${world.lines().join('\n')}\n`);

const stop = async (code) => {
  await world.close();
  process.exit(code);
};
if (!options.program) {
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => stop(0));
} else {
  process.stdout.write('Starting the program; closing its window stops the demo servers.\n');
  const mark = newRunMark();
  const program = spawn(options.program, programArgs, { stdio: 'inherit', env: { ...process.env, [RUN_MARK]: mark } });
  const running = () => processesOfRun(options.program, mark);
  // Ctrl-C reaches the program too; the demo servers stop once it has ended, and a stop asked for is no failure.
  let asked = false;
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.on(signal, () => {
      asked = true;
      program.kill(signal);
      // The program it started has had its signal; a restarted one is found by the run's mark.
      for (const pid of running().filter((p) => p !== program.pid)) {
        try {
          process.kill(pid, signal);
        } catch {
          // Ended meanwhile.
        }
      }
    });
  }
  program.once('error', (error) => {
    process.stderr.write(`demo: cannot start ${options.program}: ${error.message}\n`);
    stop(1);
  });
  program.once('exit', async (code) => {
    // A restart has started the program anew by the time this one has ended; the world stays for it.
    const seen = new Set();
    for (let live = running(); live.length > 0; live = running()) {
      for (const pid of live.filter((p) => !seen.has(p))) {
        seen.add(pid);
        if (!asked) process.stdout.write(`The program restarted (process ${pid}); closing its window stops the demo servers.\n`);
      }
      await sleep(RESTART_POLL_MS);
    }
    stop(asked || seen.size > 0 ? 0 : code ?? 1);
  });
}
