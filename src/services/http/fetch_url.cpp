/*
 * Turns address text into what a fetch may use in two steps: parsing and checking it against the
 * call's scopes, then writing it out for curl. The check sees the parsed form, and curl gets the
 * text of that same form, so both judge one address.
 */
#include "fetch_url.hpp"

#include "permissions/http_fetch_scope.hpp"

#include <algorithm>
#include <curl/curl.h>
#include <memory>

namespace vorn::services::http {

namespace {

constexpr permissions::UrlScope NO_SCOPE {};

}

Result<url::Url> parse_fetch_url(std::string_view text, std::vector<int> const& scopes)
{
    auto parsed = url::parse_url(text);
    if (!parsed)
        return make_error(ErrorCode::InvalidArgument, "invalid URL: " + parsed.error().message);
    parsed->fragment.reset();
    bool scoped = std::find(scopes.begin(), scopes.end(), permissions::HTTP_FETCH_SCOPE_ID) != scopes.end();
    if (auto allowed = permissions::check_http_fetch_url(*parsed, scoped ? permissions::HTTP_FETCH_SCOPE : NO_SCOPE); !allowed)
        return tl::unexpected(allowed.error());
    return parsed;
}

Result<std::string> remote_url_text(url::Url const& url)
{
    if (url.scheme != "http" && url.scheme != "https")
        return make_error(ErrorCode::NotAllowed, "scheme " + url.scheme + " not supported");
    auto text = url.serialize();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    // curl's own parser is tried here, so an address it cannot take is refused as invalid before a
    // transfer is set up.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return make_error(ErrorCode::InvalidArgument, "invalid URL");
    return text;
}

Result<std::string> parse_remote_url(std::string_view text, std::vector<int> const& scopes)
{
    return parse_fetch_url(text, scopes).and_then(remote_url_text);
}

}
