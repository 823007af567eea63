#pragma once

// Keeps forum and browser windows on the forum and the server-list site, and on pages with their
// tab bar.
//
//   WindowUrlGuard guard("https://forum.example", "https://servers.example");
//   guard.is_allowed_window_url("http://forum.example:8080/x?y");        // true
//   guard.is_allowed_window_url("https://forum.example.evil.test/");     // false
//   is_allowed_window_document("about:blank", shell::LoadedBy::Page);      // false
//   can_open_as_tab("javascript:alert(1)");                                 // false

#include "shell/window_settings.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vorn::browser {

class WindowUrlGuard {
public:
    WindowUrlGuard(std::string_view forum_url, std::string_view site_url);

    // "about:" pages, and HTTP(S) URLs without user info whose host is exactly one of the two. The
    // engine asks alike for a frame, whose about:blank or srcdoc document is its page's own, and
    // for the top level, whose about: pages is_allowed_window_document judges.
    [[nodiscard]] bool is_allowed_window_url(std::string_view url) const;

private:
    std::optional<std::string> m_forum_host;
    std::optional<std::string> m_site_host;
};

// A document the window's top level has committed: an "about:" page only where the program loaded
// it itself (the forum window's blank start page, a navigation it was asked for), as a page's
// would leave the window without its tab bar; any other address has passed the guard already.
[[nodiscard]] bool is_allowed_window_document(std::string_view url, shell::LoadedBy by);

// An address a tab could navigate to, whatever its host: HTTP(S) only. An "about:" page would
// leave the window without its tab bar; others (javascript:, data:, blob:, file:) never reach the
// guard once loaded, and a javascript: URL would run in the page's own origin.
[[nodiscard]] bool can_open_as_tab(std::string_view url);

}
