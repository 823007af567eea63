#pragma once

#include <string>
#include <string_view>

namespace vorn::shell {

inline constexpr std::string_view BRIDGE_HANDLER_NAME = "vorn";

// The document-start script of a bridged view: it keeps the key in a closure and defines
// window.__VORN_IPC__ with invoke(cmd, args) and emitEvent(event, payloadJson).
[[nodiscard]] std::string build_bridge_script(std::string_view bridge_key);

}
