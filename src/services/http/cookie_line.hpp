#pragma once

// One line of curl's cookie list, which is also the cookie file's format (Netscape's): domain,
// "TRUE" when subdomains match, path, "TRUE" when secure, expiry in Unix seconds (0: a session
// cookie), name and value, separated by tabs; an HttpOnly cookie's line starts "#HttpOnly_".
//
//   auto cookie = parse_cookie_line("#HttpOnly_.Example.com\tTRUE\t/\tFALSE\t0\tsid\tx");
//   cookie->domain;          // "Example.com"
//   expired_line(*cookie);   // the same cookie expiring at 1: handed to curl, it removes it
//
// A parsed line views the text it was parsed from, and lives no longer: a listing of the store
// has thousands of lines, and copying each would cost more than the listing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::services::http {

// RFC 6265 asks a client to keep cookies of at least this many bytes of name and value, and the
// newer draft tells it to ignore longer ones; curl ignores them in a Set-Cookie header.
inline constexpr std::size_t MAX_COOKIE_NAME_AND_VALUE = 4096;

struct CookieLine {
    std::string_view text;
    // Without a leading dot. curl compares domains without case, and so does the per-domain bound.
    std::string_view domain;
    bool subdomains { false };
    std::string_view path;
    std::string_view name;
    std::string_view value;
    std::int64_t expires { 0 };
    // Where the expiry stands in `text`.
    std::size_t expires_at { 0 };

    [[nodiscard]] bool expired(std::int64_t now) const { return expires != 0 && expires < now; }
    [[nodiscard]] bool oversized() const { return name.size() + value.size() > MAX_COOKIE_NAME_AND_VALUE; }
};

// nullopt for comments, blank lines and lines that are not cookies.
[[nodiscard]] std::optional<CookieLine> parse_cookie_line(std::string_view line);

// What makes two lines the same cookie to curl: the domain with its subdomain mark, path and name.
[[nodiscard]] std::string cookie_key(CookieLine const& cookie);

[[nodiscard]] std::string expired_line(CookieLine const& cookie);

}
