#include "shell/bridge_script.hpp"

#include <nlohmann/json.hpp>

namespace vorn::shell {

namespace {

// Raw strings keep the scripts readable; @NAME@ markers are the only substitutions.
//
// Calls travel between the page's world and the bridge's own script world as DOM events on the
// top frame's document, as "<id>\n<text>". Only that world holds the message handler, and only
// the top frame runs its script, so no other frame, of any origin, has a way to the shell.
constexpr std::string_view PAGE_TEMPLATE = R"JS((function () {
  'use strict';
  if (window.__VORN_IPC__) return;
  const key = @KEY@;
  const pending = new Map();
  let lastId = 0;
  // The two worlds' scripts start in no fixed order: calls wait until the relay has said it is
  // there, which it does when it starts and whenever this side says hello.
  let relayReady = false;
  const waiting = [];
  function send(detail) { document.dispatchEvent(new CustomEvent(@CALL_EVENT@, { detail })); }
  document.addEventListener(@READY_EVENT@, function () {
    if (relayReady) return;
    relayReady = true;
    waiting.splice(0).forEach(send);
  });
  document.addEventListener(@ANSWER_EVENT@, function (event) {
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
  document.dispatchEvent(new CustomEvent(@HELLO_EVENT@));
})();
)JS";

constexpr std::string_view RELAY_TEMPLATE = R"JS((function () {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[@HANDLER@];
  if (!channel) return;
  document.addEventListener(@CALL_EVENT@, function (event) {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    const cut = detail.indexOf('\n');
    if (cut <= 0) return;
    const id = detail.slice(0, cut);
    let text = detail.slice(cut + 1);
    // A lone surrogate has no UTF-8 form; it would cost the shell the whole text.
    if (typeof text.toWellFormed === 'function') text = text.toWellFormed();
    channel.postMessage(text).then(function (reply) {
      // A call the shell dropped comes back without a text and is never answered.
      if (typeof reply === 'string') document.dispatchEvent(new CustomEvent(@ANSWER_EVENT@, { detail: id + '\n' + reply }));
    }, function () {});
  });
  function announce() { document.dispatchEvent(new CustomEvent(@READY_EVENT@)); }
  document.addEventListener(@HELLO_EVENT@, announce);
  announce();
})();
)JS";

void replace_all(std::string& text, std::string_view marker, std::string const& value)
{
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

std::string literal(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

void replace_event_names(std::string& script)
{
    replace_all(script, "@CALL_EVENT@", literal(BRIDGE_CALL_EVENT));
    replace_all(script, "@ANSWER_EVENT@", literal(BRIDGE_ANSWER_EVENT));
    replace_all(script, "@HELLO_EVENT@", literal(BRIDGE_HELLO_EVENT));
    replace_all(script, "@READY_EVENT@", literal(BRIDGE_READY_EVENT));
}

}

std::string build_bridge_script(std::string_view bridge_key)
{
    std::string script(PAGE_TEMPLATE);
    replace_event_names(script);
    // The key goes in last so no marker can appear inside it.
    replace_all(script, "@KEY@", literal(bridge_key));
    return script;
}

std::string build_bridge_relay_script()
{
    std::string script(RELAY_TEMPLATE);
    replace_event_names(script);
    replace_all(script, "@HANDLER@", literal(BRIDGE_HANDLER_NAME));
    return script;
}

}
