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

nlohmann::ordered_json server_info_json(ServerInfo info)
{
    // ordered_json keeps insertion order.
    nlohmann::ordered_json json;
    json["success"] = info.success;
    json["error"] = info.error ? nlohmann::ordered_json(std::move(*info.error)) : nlohmann::ordered_json(nullptr);
    json["ip"] = std::move(info.ip);
    json["port"] = std::move(info.port);
    json["name"] = std::move(info.name);
    json["map_name"] = std::move(info.map_name);
    json["game"] = std::move(info.game);
    json["players"] = info.players;
    json["max_players"] = info.max_players;
    json["bots"] = info.bots;
    json["real_players"] = info.real_players;
    json["server_type"] = std::move(info.server_type);
    json["environment"] = std::move(info.environment);
    json["password"] = info.password;
    json["vac"] = info.vac;
    json["version"] = std::move(info.version);
    return json;
}

std::string serialize_server_info(ServerInfo const& info)
{
    // The compact dump escapes exactly the standard set (quote, backslash, \b \f \n \r \t, other
    // controls as lower-case \u00xx) and leaves UTF-8 as is. Reply texts are always valid UTF-8;
    // host and port come from the caller, so a stray byte there becomes U+FFFD, as the bridge's
    // answer does with it.
    return server_info_json(info).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}
