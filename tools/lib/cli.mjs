// What the test servers' command lines share: "--flag value" pairs and the start-up protocol.

/** --port and --lifetime, which every server takes; the lifetime is an hour unless given (0: until stopped). */
export const LOOPBACK_FLAGS = {
  '--port': (options, read) => { options.port = read.number(); },
  '--lifetime': (options, read) => { options.lifetimeMs = read.number() * 1000; },
};
export const LOOPBACK_DEFAULTS = { lifetimeMs: 3600_000 };

/**
 * Reads "--flag value" pairs into a copy of `defaults`; each entry of `flags` stores its value
 * through `read.text()` or `read.number()` (a whole number). Throws on anything else.
 */
export function parseFlags(argv, defaults, flags) {
  const options = { ...defaults };
  for (let i = 0; i < argv.length; i += 2) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[i + 1];
    };
    const number = () => {
      const n = Number(value());
      if (!Number.isInteger(n) || n < 0) throw new Error(`${argv[i]} needs a whole number`);
      return n;
    };
    if (!Object.hasOwn(flags, argv[i])) throw new Error(`unknown option ${argv[i]}`);
    flags[argv[i]](options, { text: value, number });
  }
  return options;
}

/** A usage error: "name: message" on stderr, exit code 2. */
export function fail(name, message) {
  process.stderr.write(`${name}: ${message}\n`);
  process.exit(2);
}

/** Prints "port=N" for whoever started the server, and closes it on SIGINT or SIGTERM. */
export function announce(server) {
  process.stdout.write(`port=${server.port}\n`);
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close().then(() => process.exit(0)));
}
