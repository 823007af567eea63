#include "shell/bridge_script.hpp"

#include <nlohmann/json.hpp>

namespace vorn::shell {

namespace {

// A raw string keeps the script readable; @KEY@ and @HANDLER@ are the only substitutions.
constexpr std::string_view TEMPLATE = R"JS((function () {
  'use strict';
  if (window.__VORN_IPC__) return;
  const key = @KEY@;
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[@HANDLER@];
  if (!channel) return;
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
    return channel.postMessage(text).then(function (reply) {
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
})();
)JS";

void replace_all(std::string& text, std::string_view marker, std::string const& value)
{
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

}

std::string build_bridge_script(std::string_view bridge_key)
{
    std::string script(TEMPLATE);
    // The key goes in last so no marker can appear inside it.
    replace_all(script, "@HANDLER@", nlohmann::json(std::string(BRIDGE_HANDLER_NAME)).dump());
    replace_all(script, "@KEY@", nlohmann::json(std::string(bridge_key)).dump());
    return script;
}

}
