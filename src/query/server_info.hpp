#pragma once

// The outcome of one live server query. A failure keeps the host and port texts and nothing else:
//
//   ServerInfo info = failed_server_info("127.0.0.1", "27015", "Response too short");
//   assert(!info.success && info.name.empty());

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::query {

struct ServerInfo {
    bool success { false };
    std::optional<std::string> error;
    std::string ip;
    std::string port;
    std::string name;
    std::string map_name;
    std::string game;
    std::int32_t players { 0 };
    std::int32_t max_players { 0 };
    std::int32_t bots { 0 };
    std::int32_t real_players { 0 };
    std::string server_type;
    std::string environment;
    bool password { false };
    bool vac { false };
    std::string version;

    bool operator==(ServerInfo const&) const = default;
};

[[nodiscard]] ServerInfo failed_server_info(std::string_view ip, std::string_view port, std::string error);

// The record as the page receives it: keys in declaration order, `error` as null on success.
// Texts go in as they are; whoever writes it out replaces invalid UTF-8 (see below).
[[nodiscard]] nlohmann::ordered_json server_info_json(ServerInfo info);

// One compact JSON object of the above; invalid UTF-8 becomes U+FFFD instead of an exception.
[[nodiscard]] std::string serialize_server_info(ServerInfo const& info);

}
