#pragma once

// Which addresses the HTTP service may fetch for the page, checked before anything is sent, on the
// address as parsed, which is the one fetched.
//
//   if (auto allowed = check_http_fetch_url(*url::parse_url(text)); !allowed) reply(tl::unexpected(allowed.error()));

#include "common/error.hpp"
#include "common/url/url.hpp"

#include <span>
#include <string_view>

namespace vorn::permissions {

struct UrlScope {
    // Glob patterns ("**" any run, "*" any run without "/").
    std::span<const std::string_view> allow;
    std::span<const std::string_view> deny;
};

// The scope number that fetch's scoped grant carries.
inline constexpr int HTTP_FETCH_SCOPE_ID = 1;

inline constexpr std::string_view k_http_fetch_allow[] = { "http://**", "https://**" };
inline constexpr UrlScope HTTP_FETCH_SCOPE { k_http_fetch_allow, {} };

// http and https addresses must lie in the scope ("url not allowed on the configured scope: <url>",
// with the address serialised); data addresses need no scope; any other scheme fails with
// "scheme <scheme> not supported".
[[nodiscard]] Result<void> check_http_fetch_url(url::Url const& url, UrlScope const& scope = HTTP_FETCH_SCOPE);

}
