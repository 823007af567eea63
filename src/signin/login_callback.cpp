#include "signin/login_callback.hpp"

#include "browser/log_line.hpp"
#include "common/url/url.hpp"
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

bool is_web_scheme(std::string_view scheme) { return scheme == "https" || scheme == "http"; }

// The host of a web address, "" for anything else.
std::string web_host(std::string_view address)
{
    auto url = url::parse_url(address);
    if (!url || !is_web_scheme(url->scheme) || !url->host)
        return {};
    return *url->host;
}

std::string host_of(std::string_view address)
{
    auto url = url::parse_url(address);
    return url && url->host ? *url->host : std::string();
}

std::string scheme_of(std::string_view address)
{
    auto url = url::parse_url(address);
    return url ? url->scheme : std::string();
}

}

bool sent_by_sign_in_site(std::string_view sender, std::string_view login_url)
{
    auto site = url::parse_url(login_url);
    auto from = url::parse_url(sender);
    if (!site || !from || !site->host || site->host->empty() || !is_web_scheme(from->scheme))
        return false;
    // Siblings under one registrable domain are other parties' hosts; a page sent in the clear
    // could have been written by anyone on the way.
    return from->host == site->host && (site->scheme != "https" || from->scheme == "https");
}

std::string refused_sender_line(std::string_view sender, std::string_view login_url)
{
    auto from = web_host(sender);
    auto site = host_of(login_url);
    // Refused on the site's very host, it was the scheme: named with it.
    if (!from.empty() && from == site) {
        from = scheme_of(sender) + "://" + from;
        site = scheme_of(login_url) + "://" + site;
    }
    return "[Login] Callback refused: sent from " + (from.empty() ? std::string("no web page") : browser::logged_url(from))
        + ", not from the sign-in's site " + (site.empty() ? std::string("(none)") : browser::logged_url(site));
}

}
