#include "query/server_info.hpp"

#include <nlohmann/json.hpp>
#include <utility>

namespace vorn::query {

ServerInfo failed_server_info(std::string_view ip, std::string_view port, std::string error)
{
    ServerInfo info;
    info.error = std::move(error);
    info.ip = ip;
    info.port = port;
    return info;
}

std::string serialize_server_info(ServerInfo const& info)
{
    // ordered_json keeps insertion order, and its compact dump escapes exactly the standard set
    // (quote, backslash, \b \f \n \r \t, other controls as lower-case \u00xx) and leaves UTF-8 as is.
    nlohmann::ordered_json json;
    json["success"] = info.success;
    json["error"] = info.error ? nlohmann::ordered_json(*info.error) : nlohmann::ordered_json(nullptr);
    json["ip"] = info.ip;
    json["port"] = info.port;
    json["name"] = info.name;
    json["map_name"] = info.map_name;
    json["game"] = info.game;
    json["players"] = info.players;
    json["max_players"] = info.max_players;
    json["bots"] = info.bots;
    json["real_players"] = info.real_players;
    json["server_type"] = info.server_type;
    json["environment"] = info.environment;
    json["password"] = info.password;
    json["vac"] = info.vac;
    json["version"] = info.version;
    // Reply texts are always valid UTF-8; host and port come from the caller, so a stray byte there
    // becomes U+FFFD instead of an exception.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}
