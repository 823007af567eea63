#include "signin/login_token_payload.hpp"

#include "common/url/form_urlencoded.hpp"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>

namespace vorn::signin {

std::uint64_t parse_user_id(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return 0;
    std::uint64_t value = 0;
    constexpr auto MAX = std::numeric_limits<std::uint64_t>::max();
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (MAX - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<LoginTokenPayload> payload_from_query(std::string_view query)
{
    std::map<std::string, std::string> values;
    for (auto& [name, value] : url::parse_form_urlencoded(query))
        values[std::move(name)] = std::move(value);
    auto token = values.find("token");
    if (token == values.end())
        return std::nullopt;
    auto text = [&](char const* key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    LoginTokenPayload payload;
    payload.token = token->second;
    payload.user.avatar_url = text("avatar_url");
    payload.user.id = parse_user_id(text("user_id"));
    payload.user.provider = text("provider");
    payload.user.username = text("username");
    return payload;
}

std::string to_json_text(LoginTokenPayload const& payload)
{
    // nlohmann::json keeps object keys sorted, which is the order the pages rely on.
    nlohmann::json user = {
        { "avatar_url", payload.user.avatar_url },
        { "id", payload.user.id },
        { "provider", payload.user.provider },
        { "username", payload.user.username },
    };
    nlohmann::json object = { { "token", payload.token }, { "user", std::move(user) } };
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}
