#include "signin/login_callback.hpp"

#include "signin/login_token_payload.hpp"

namespace vorn::signin {

std::optional<LoginCallback> read_login_callback(std::string_view raw, UrlParser parse)
{
    // The shell hands over the engine's own serialization (scheme lowercased, blanks gone), so an
    // ordinary page costs one byte comparison and only a callback is parsed.
    if (!raw.starts_with(LOGIN_CALLBACK_PREFIX))
        return std::nullopt;
    auto parsed = parse(raw);
    auto text = parsed ? parsed->serialize() : std::string(raw);
    // Dot segments can move a path off the callback once it is serialized.
    if (!text.starts_with(LOGIN_CALLBACK_PREFIX))
        return std::nullopt;
    LoginCallback callback;
    callback.logged_url = text.substr(0, text.find_first_of("?#"));
    if (!parsed)
        return callback;
    if (auto payload = payload_from_query(parsed->query.value_or("")))
        callback.payload_text = to_json_text(*payload);
    return callback;
}

bool sent_by_sign_in_site(std::string_view sender, std::string_view login_url)
{
    auto site = url::parse_url(login_url);
    auto from = url::parse_url(sender);
    if (!site || !from || !site->host || site->host->empty())
        return false;
    return (from->scheme == "https" || from->scheme == "http") && from->host == site->host;
}

}
