#pragma once

// Settings of the command-line server, from a JSON file and from flags, both by the same keys:
//
//   ServerSettings settings;
//   auto loaded = apply_settings_file(settings, "server.json");     // {"name": "X", "players": 3}
//   auto set = apply_setting(settings, "challenge", "required");    // --challenge required

#include "common/error.hpp"
#include "fake_game_server.hpp"

#include <string>
#include <string_view>

namespace vorn::fake {

struct ServerSettings {
    FakeServerConfig server;
    // 0 runs until SIGTERM or SIGINT.
    unsigned lifetime_seconds { 0 };
};

[[nodiscard]] Result<void> apply_setting(ServerSettings& settings, std::string_view key, std::string_view value);
[[nodiscard]] Result<void> apply_settings_file(ServerSettings& settings, std::string const& path);

// One line per key, for --help.
[[nodiscard]] std::string settings_help();

}
