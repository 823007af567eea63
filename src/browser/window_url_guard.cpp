#include "browser/window_url_guard.hpp"

#include "common/url/url.hpp"

namespace vorn::browser {

namespace {

std::optional<std::string> host_of(std::string_view address)
{
    auto url = url::parse_url(address);
    if (!url || !url->host || url->host->empty())
        return std::nullopt;
    return url->host;
}

bool is_web_scheme(std::string_view scheme) { return scheme == "https" || scheme == "http"; }

}

WindowUrlGuard::WindowUrlGuard(std::string_view forum_url, std::string_view site_url)
    : m_forum_host(host_of(forum_url))
    , m_site_host(host_of(site_url))
{
}

bool can_open_as_tab(std::string_view text)
{
    auto url = url::parse_url(text);
    return url && is_web_scheme(url->scheme);
}

bool WindowUrlGuard::is_allowed_window_url(std::string_view text) const
{
    auto url = url::parse_url(text);
    if (url && url->scheme == "about")
        return true;
    if (!url || !is_web_scheme(url->scheme))
        return false;
    if (!url->username.empty() || !url->password.empty())
        return false;
    // Whole hosts compared, so a host that only begins with the forum's is no match.
    return url->host && (url->host == m_forum_host || url->host == m_site_host);
}

}
