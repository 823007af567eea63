// The bridge's document-start script in its own world (`vorn-bridge`), the only one that sees the
// message handler: it hands each call to the handler and each answer back; a call the shell
// dropped gets none. The native side calls this function expression with the handler's name, the
// answer mark and the event names as literals.
(function (HANDLER, ANSWER_MARK, CALL_EVENT, ANSWER_EVENT, HELLO_EVENT, READY_EVENT) {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[HANDLER];
  if (!channel) return;
  document.addEventListener(CALL_EVENT, function (event) {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    const cut = detail.indexOf('\n');
    if (cut <= 0) return;
    const id = detail.slice(0, cut);
    let text = detail.slice(cut + 1);
    // A lone surrogate has no UTF-8 form; it would cost the shell the whole text.
    if (typeof text.toWellFormed === 'function') text = text.toWellFormed();
    // The shell answers by rejecting with a marked text (no script value crosses back); a call it
    // dropped is fulfilled with nothing and never answered.
    channel.postMessage(text).then(function () {}, function (error) {
      const reply = error && error.message;
      if (typeof reply === 'string' && reply.startsWith(ANSWER_MARK))
        document.dispatchEvent(new CustomEvent(ANSWER_EVENT, { detail: id + '\n' + reply.slice(ANSWER_MARK.length) }));
    });
  });
  function announce() { document.dispatchEvent(new CustomEvent(READY_EVENT)); }
  document.addEventListener(HELLO_EVENT, announce);
  announce();
})
