#pragma once

// One line of curl's cookie list, which is also the cookie file's format (Netscape's): domain,
// "TRUE" when subdomains match, path, "TRUE" when secure, expiry in Unix seconds (0: a session
// cookie), name and value, separated by tabs; an HttpOnly cookie's line starts "#HttpOnly_".
//
//   auto cookie = parse_cookie_line("#HttpOnly_.Example.com\tTRUE\t/\tFALSE\t0\tsid\tx");
//   cookie->domain;          // "Example.com"
//   expired_line(*cookie);   // the same cookie expiring at 1: handed to curl, it removes it
//
// A parsed line views the text it was parsed from, and lives no longer: the store is listed after
// every answer that sets a cookie, and copying thousands of lines each time would cost more than
// the listing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::services::http {

struct CookieLine {
    std::string_view text;
    // Without a leading dot. curl compares domains without case, and so does the per-domain bound.
    std::string_view domain;
    bool subdomains { false };
    std::string_view path;
    std::string_view name;
    std::int64_t expires { 0 };
    // Where the expiry stands in `text`.
    std::size_t expires_at { 0 };

    [[nodiscard]] bool expired(std::int64_t now) const { return expires != 0 && expires < now; }
};

// nullopt for comments, blank lines and lines that are not cookies.
[[nodiscard]] std::optional<CookieLine> parse_cookie_line(std::string_view line);

// What makes two lines the same cookie to curl: the domain with its subdomain mark, path and name.
[[nodiscard]] std::string cookie_key(CookieLine const& cookie);

[[nodiscard]] std::string expired_line(CookieLine const& cookie);

}
