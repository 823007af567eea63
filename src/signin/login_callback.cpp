#include "signin/login_callback.hpp"

#include "common/url/url.hpp"
#include "signin/login_token_payload.hpp"

namespace vorn::signin {

std::optional<LoginCallback> read_login_callback(std::string_view raw)
{
    auto parsed = url::parse_url(raw);
    auto text = parsed ? parsed->serialize() : std::string(raw);
    // A byte comparison of the serialization: the scheme is lowercased by then, the host is not.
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

}
