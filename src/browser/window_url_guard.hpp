#pragma once

// Keeps forum and browser windows on the forum and the server-list site.
//
//   WindowUrlGuard guard("https://forum.example", "https://servers.example");
//   guard.is_allowed_window_url("http://forum.example:8080/x?y");        // true
//   guard.is_allowed_window_url("https://forum.example.evil.test/");     // false
//   can_open_as_tab("javascript:alert(1)");                                 // false

#include <optional>
#include <string>
#include <string_view>

namespace vorn::browser {

class WindowUrlGuard {
public:
    WindowUrlGuard(std::string_view forum_url, std::string_view site_url);

    // "about:" pages, and HTTP(S) URLs without user info whose host is exactly one of the two.
    [[nodiscard]] bool is_allowed_window_url(std::string_view url) const;

private:
    std::optional<std::string> m_forum_host;
    std::optional<std::string> m_site_host;
};

// An address a tab could navigate to, whatever its host: HTTP(S) only. An "about:" page would
// leave the window without its tab bar; others (javascript:, data:, blob:, file:) never reach the
// guard once loaded, and a javascript: URL would run in the page's own origin.
[[nodiscard]] bool can_open_as_tab(std::string_view url);

}
