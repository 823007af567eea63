#pragma once

#include <string>
#include <string_view>

namespace vorn::shell {

inline constexpr std::string_view BRIDGE_HANDLER_NAME = "vorn";
// The script world that alone holds the bridge's message handler.
inline constexpr std::string_view BRIDGE_WORLD_NAME = "vorn-bridge";
// DOM events on the top frame's document that carry calls to that world and answers back, and
// by which each side tells the other it has started.
inline constexpr std::string_view BRIDGE_CALL_EVENT = "vorn-bridge-call";
inline constexpr std::string_view BRIDGE_ANSWER_EVENT = "vorn-bridge-answer";
inline constexpr std::string_view BRIDGE_HELLO_EVENT = "vorn-bridge-hello";
inline constexpr std::string_view BRIDGE_READY_EVENT = "vorn-bridge-ready";
// Opens each answer the shell hands the relay: answers come as the message's rejection, whose
// text is this mark and the reply envelope; a rejection without it is nobody's answer.
inline constexpr std::string_view BRIDGE_ANSWER_MARK = "vorn-bridge-answer\n";

// The document-start script of a bridged view's top frame, in the page's world: it keeps the key
// in a closure and defines window.__VORN_IPC__ with invoke(cmd, args) and emitEvent(event, payloadJson).
[[nodiscard]] std::string build_bridge_script(std::string_view bridge_key);

// The document-start script of the same frame in the bridge's world: it hands each call to the
// message handler and each marked answer back; a call the shell dropped gets none.
[[nodiscard]] std::string build_bridge_relay_script();

}
