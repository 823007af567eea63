/*
 * Splits a tab-separated cookie line into views, builds the key by which two lines count as one
 * cookie, and rewrites a line with another expiry. Parsing comes first: the other two functions
 * work on the struct it fills, and the expiry position recorded there lets the copy be spliced
 * without splitting again.
 */
#include "cookie_line.hpp"

#include <array>
#include <charconv>

namespace vorn::services::http {

namespace {

constexpr std::string_view HTTP_ONLY = "#HttpOnly_";

}

std::optional<CookieLine> parse_cookie_line(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    std::size_t offset = 0;
    // Tested before the '#' case, which would otherwise drop HttpOnly cookies as comments.
    if (line.starts_with(HTTP_ONLY))
        offset = HTTP_ONLY.size();
    else if (line.empty() || line.front() == '#')
        return std::nullopt;

    // Domain, subdomains, path, secure, expiry and name; then the value, which may be missing.
    std::array<std::string_view, 6> fields;
    std::array<std::size_t, 6> starts {};
    std::size_t at = offset;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto tab = line.find('\t', at);
        // Only the name may end the line without a tab; `at` then becomes the line's length and
        // the value is empty.
        if (tab == std::string_view::npos && i + 1 < fields.size())
            return std::nullopt;
        starts[i] = at;
        fields[i] = line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at);
        at = tab == std::string_view::npos ? line.size() : tab + 1;
    }
    auto [domain, subdomains, path, secure, expiry, name] = fields;
    // curl refuses a line with a tab in its value.
    if (domain.empty() || name.empty() || line.find('\t', at) != std::string_view::npos)
        return std::nullopt;

    CookieLine cookie;
    auto const* expiry_end = expiry.data() + expiry.size();
    auto [parsed_to, error] = std::from_chars(expiry.data(), expiry_end, cookie.expires);
    // from_chars stops at the first character that is no digit, so "12x" would pass as 12 without
    // the comparison of ends.
    if (expiry.empty() || error != std::errc {} || parsed_to != expiry_end)
        return std::nullopt;
    cookie.text = line;
    cookie.domain = domain.starts_with('.') ? domain.substr(1) : domain;
    cookie.subdomains = subdomains == "TRUE";
    cookie.path = path;
    cookie.name = name;
    cookie.value = line.substr(at);
    cookie.expires_at = starts[4];
    return cookie;
}

std::string cookie_key(CookieLine const& cookie)
{
    std::string key = cookie.subdomains ? "." : "";
    // Only the domain is lowered, and only in ASCII; path and name keep their case.
    for (char c : cookie.domain)
        key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    key += '\t';
    key += cookie.path;
    key += '\t';
    key += cookie.name;
    return key;
}

std::string expired_line(CookieLine const& cookie)
{
    // A parsed line has this tab, since a name must follow the expiry.
    auto after = cookie.text.find('\t', cookie.expires_at);
    std::string line(cookie.text.substr(0, cookie.expires_at));
    line += '1';
    line += cookie.text.substr(after);
    return line;
}

}
