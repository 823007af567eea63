// The bridge's document-start script in the page's own world: it keeps the run's key in a closure
// and defines window.__VORN_IPC__ with invoke(cmd, args) and emitEvent(event, payloadJson).
//
// Calls travel between the page's world and the bridge's own script world as DOM events on the
// top frame's document, as "<id>\n<text>". Only that world holds the message handler, and only
// the top frame runs its script, so no other frame, of any origin, has a way to the shell. The
// native side calls this function expression with the key and the event names as literals.
(function (key, CALL_EVENT, ANSWER_EVENT, HELLO_EVENT, READY_EVENT) {
  'use strict';
  if (window.__VORN_IPC__) return;
  const pending = new Map();
  let lastId = 0;
  // The two worlds' scripts start in no fixed order: calls wait until the relay has said it is
  // there, which it does when it starts and whenever this side says hello.
  let relayReady = false;
  const waiting = [];
  function send(detail) { document.dispatchEvent(new CustomEvent(CALL_EVENT, { detail })); }
  document.addEventListener(READY_EVENT, function () {
    if (relayReady) return;
    relayReady = true;
    waiting.splice(0).forEach(send);
  });
  document.addEventListener(ANSWER_EVENT, function (event) {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    const cut = detail.indexOf('\n');
    const id = detail.slice(0, cut);
    const settle = cut > 0 && pending.get(id);
    if (!settle) return;
    pending.delete(id);
    settle(detail.slice(cut + 1));
  });
  function toBytes(args) {
    if (args instanceof ArrayBuffer) return Array.from(new Uint8Array(args));
    if (ArrayBuffer.isView(args)) return Array.from(new Uint8Array(args.buffer, args.byteOffset, args.byteLength));
    return null;
  }
  function invoke(cmd, args) {
    const message = { key, cmd: String(cmd) };
    const bytes = toBytes(args);
    if (bytes) message.bytes = bytes; else message.args = args === undefined ? {} : args;
    let text;
    try { text = JSON.stringify(message); } catch (e) { return Promise.reject(String(e)); }
    const id = String(++lastId);
    const answered = new Promise(function (resolve) { pending.set(id, resolve); });
    if (relayReady) send(id + '\n' + text); else waiting.push(id + '\n' + text);
    return answered.then(function (reply) {
      const envelope = JSON.parse(reply);
      if (envelope.ok) return envelope.value;
      throw envelope.error;
    });
  }
  // Events become one DOM event on window; the page's own modules hand them to their listeners.
  function emitEvent(event, payloadJson) {
    let payload = null;
    try { payload = JSON.parse(payloadJson); } catch (e) { payload = null; }
    window.dispatchEvent(new CustomEvent('vorn-shell-event', { detail: { event: String(event), payload } }));
  }
  Object.defineProperty(window, '__VORN_IPC__', {
    value: Object.freeze({ invoke, emitEvent }),
    writable: false,
    configurable: false,
  });
  document.dispatchEvent(new CustomEvent(HELLO_EVENT));
})
