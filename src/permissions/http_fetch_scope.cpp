#include "permissions/http_fetch_scope.hpp"

#include "permissions/glob.hpp"

#include <algorithm>
#include <string>

namespace vorn::permissions {

namespace {

bool is_alpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The scheme of an absolute URL in lower case, or empty when the text has none.
std::string scheme_of(std::string_view url)
{
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !is_alpha(url[0]))
        return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!is_alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return {};
        scheme += lower(c);
    }
    return scheme;
}

bool any_matches(std::span<const std::string_view> patterns, std::string_view text)
{
    return std::any_of(patterns.begin(), patterns.end(), [&](auto pattern) { return glob_match(pattern, text); });
}

}

Result<void> check_http_fetch_url(std::string_view url, UrlScope const& scope)
{
    auto scheme = scheme_of(url);
    if (scheme.empty())
        return make_error(ErrorCode::InvalidArgument, "invalid URL: relative URL without a base");
    if (scheme == "data")
        return {};
    if (scheme != "http" && scheme != "https")
        return make_error(ErrorCode::NotAllowed, "scheme " + scheme + " not supported");
    // The patterns are written in lower case; a scheme is case-insensitive.
    auto normalised = scheme + std::string(url.substr(scheme.size()));
    if (!any_matches(scope.allow, normalised) || any_matches(scope.deny, normalised))
        return make_error(ErrorCode::NotAllowed, "url not allowed on the configured scope: " + std::string(url));
    return {};
}

}
