/*
 * Decides whether a parsed address may be fetched, first by its scheme and then by holding the
 * serialised address against the scope's globs.
 */
#include "permissions/http_fetch_scope.hpp"

#include "permissions/glob.hpp"

#include <algorithm>
#include <string>

namespace vorn::permissions {

namespace {

bool any_matches(std::span<std::string_view const> patterns, std::string_view text)
{
    return std::any_of(patterns.begin(), patterns.end(), [&](auto pattern) { return glob_match(pattern, text); });
}

}

// Data addresses return before the scope is read, so no deny pattern reaches them.
Result<void> check_http_fetch_url(url::Url const& url, UrlScope const& scope)
{
    // The parser has written the scheme in lower case, as the patterns are.
    if (url.scheme == "data")
        return {};
    if (url.scheme != "http" && url.scheme != "https")
        return make_error(ErrorCode::NotAllowed, "scheme " + url.scheme + " not supported");
    auto text = url.serialize();
    // An empty allow list refuses every http and https address.
    if (!any_matches(scope.allow, text) || any_matches(scope.deny, text))
        return make_error(ErrorCode::NotAllowed, "url not allowed on the configured scope: " + text);
    return {};
}

}
