// The bridge's wire inside the main window, for tests that post what a hostile page could.
//
// The page's world hands each call to the bridge's own script world as a `vorn-bridge-call` DOM
// event on the top document, detail "<id>\n<message text>", and receives answers as
// `vorn-bridge-answer` events in the same form.
//
//   await postRawCalls(app, 'return [JSON.stringify({ key: "x", cmd: "nope", args: {} })];');
//   await rawAnswers(app);   // { "raw-0": "<answer text>" } for every raw call that was answered

/**
 * Posts the texts that `textsScript` (a function body run in the page, returning an array of
 * strings) makes, each under the id "raw-<index>", and records any answer to them.
 */
export function postRawCalls(program, textsScript) {
  return program.execute(`
    const texts = (function () { ${textsScript} })();
    if (!window.__rawAnswers) {
      window.__rawAnswers = {};
      document.addEventListener('vorn-bridge-answer', (event) => {
        const detail = String(event.detail);
        const cut = detail.indexOf('\\n');
        if (detail.startsWith('raw-')) window.__rawAnswers[detail.slice(0, cut)] = detail.slice(cut + 1);
      });
    }
    const base = window.__rawCount ?? 0;
    window.__rawCount = base + texts.length;
    texts.forEach((text, i) => document.dispatchEvent(new CustomEvent('vorn-bridge-call', { detail: 'raw-' + (base + i) + '\\n' + text })));
    return texts.length;`);
}

/** Every answer a raw call got so far, by its id. */
export function rawAnswers(program) {
  return program.execute('return window.__rawAnswers ?? {}');
}

/** This run's bridge key, read the way any script of the top frame could: from the call's own text. */
export function captureBridgeKey(program) {
  return program.executeAsync(`const done = arguments[0];
    const real = JSON.stringify;
    JSON.stringify = function (value, ...rest) {
      if (value && typeof value === 'object' && typeof value.key === 'string' && 'cmd' in value) {
        JSON.stringify = real;
        done(value.key);
      }
      return real.call(this, value, ...rest);
    };
    window.__VORN_IPC__.invoke('has_stored_credentials', {}).catch(() => {});`);
}

/** The dropped-call lines of a standard-error text, with their counts. */
export function droppedCallLines(stderr) {
  return stderr
    .split('\n')
    .map((line) => /^\[Bridge\] dropped (\d+) page calls? that (did not carry this run's bridge key|were? not (?:a )?bridge messages?)$/.exec(line))
    .filter(Boolean)
    .map(([line, count, reason]) => ({ line, count: Number(count), wrongKey: reason.startsWith('did not') }));
}
