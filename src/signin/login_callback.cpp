#include "signin/login_callback.hpp"

#include "browser/log_line.hpp"
#include "common/url/site.hpp"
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

namespace {

// The host of a web address, "" for anything else.
std::string web_host(std::string_view address)
{
    auto url = url::parse_url(address);
    if (!url || (url->scheme != "https" && url->scheme != "http") || !url->host)
        return {};
    return *url->host;
}

std::string host_of(std::string_view address)
{
    auto url = url::parse_url(address);
    return url && url->host ? *url->host : std::string();
}

}

bool sent_by_sign_in_site(std::string_view sender, std::string_view login_url)
{
    // A site spans its registrable domain: a sign-in may end on its www. or auth. name.
    return url::same_site(web_host(sender), host_of(login_url));
}

std::string refused_sender_line(std::string_view sender, std::string_view login_url)
{
    auto from = web_host(sender);
    auto site = host_of(login_url);
    return "[Login] Callback refused: sent from " + (from.empty() ? std::string("no web page") : browser::logged_url(from))
        + ", not from the sign-in's site " + (site.empty() ? std::string("(none)") : browser::logged_url(site));
}

}
