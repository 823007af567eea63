#!/usr/bin/env node
// node tools/demo/cli.mjs --build DIR [--update same|newer] [--program PATH]
// Starts the demo world for the build folder DIR, says what listens where, then runs PATH (the
// program) and stops the world when it ends; without --program it runs until SIGINT or SIGTERM.
import { spawn } from 'node:child_process';
import { fail, parseFlags } from '../lib/cli.mjs';
import { startDemoWorld } from './world.mjs';

let options;
try {
  options = parseFlags(process.argv.slice(2), { build: 'build', update: 'same' }, {
    '--build': (o, read) => { o.build = read.text(); },
    '--update': (o, read) => { o.update = read.text(); },
    '--program': (o, read) => { o.program = read.text(); },
  });
} catch (error) {
  fail('demo', error.message);
}

let world;
try {
  world = await startDemoWorld({ build: options.build, update: options.update });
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
  const program = spawn(options.program, [], { stdio: 'inherit' });
  // Ctrl-C reaches the program too; the demo servers stop once it has ended, and a stop asked for is no failure.
  let asked = false;
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => { asked = true; program.kill(signal); });
  program.once('error', (error) => {
    process.stderr.write(`demo: cannot start ${options.program}: ${error.message}\n`);
    stop(1);
  });
  program.once('exit', (code) => stop(asked ? 0 : code ?? 1));
}
