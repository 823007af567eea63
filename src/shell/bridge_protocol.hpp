#pragma once

// The wire form between the bridge script and the shell. The page posts one JSON text per call:
//   {"key": "<bridge key>", "cmd": "query_server_a2s", "args": {...}}      or "bytes": [0, 1, ...]
// and receives one JSON text back: {"ok": true, "value": ...} or {"ok": false, "error": "<text>"}.

#include "common/error.hpp"
#include "shell/page_call.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vorn::shell {

struct BridgeMessage {
    std::string key;
    std::string cmd;
    CallArguments args;
};

[[nodiscard]] Result<BridgeMessage> parse_bridge_message(std::string_view text);
[[nodiscard]] std::string reply_envelope(CommandResult const& result);
// Compares in time independent of where the texts differ.
[[nodiscard]] bool bridge_key_matches(std::string_view expected, std::string_view received);

// Service keys look like "plugin:<group>|<command>".
struct ServiceKey {
    std::string group;
    std::string command;
};
[[nodiscard]] std::optional<ServiceKey> parse_service_key(std::string_view cmd);

}
