#pragma once

// What every forum and browser window shares, built once from the build's addresses.
//
//   auto config = std::make_shared<BrowserConfig const>(BrowserSites { FORUM_URL, SITE_URL });
//   config->BROWSER_USER_AGENT();   // "Tamel-Desktop-Browser/1.8.0 (+https://…) Chrome/120.0.0.0"
//   config->guard().is_allowed_window_url("https://forum.example/t/1");

#include "browser/window_url_guard.hpp"

#include <string>
#include <string_view>

namespace vorn::browser {

// Root addresses without a trailing slash.
struct BrowserSites {
    std::string forum_url;
    std::string site_url;
};

inline constexpr std::string_view FORUM_WINDOW_LABEL = "forum";
inline constexpr std::string_view FORUM_WINDOW_TITLE = "Vorn 社区论坛";
inline constexpr std::string_view CHECKIN_WINDOW_TITLE = "Vorn 社区论坛 - 签到";
inline constexpr std::string_view CHECKIN_PATH = "/plugin.php?id=quil_core_api:tamel_sign";
inline constexpr std::string_view FORUM_AUTO_LOGIN_PATH = "/plugin.php?id=quil_core_api:tamel_login_to_bbs";

[[nodiscard]] std::string user_agent_for_site(std::string_view site_url);

class BrowserConfig {
public:
    explicit BrowserConfig(BrowserSites sites);

    [[nodiscard]] BrowserSites const& sites() const { return m_sites; }
    // Named as the constants they are; made once from the build's addresses, which tests choose.
    [[nodiscard]] std::string const& BROWSER_USER_AGENT() const { return m_browser_user_agent; }
    [[nodiscard]] std::string const& CHECKIN_PAGE_URL() const { return m_checkin_page_url; }
    [[nodiscard]] std::string const& FORUM_AUTO_LOGIN_URL() const { return m_forum_auto_login_url; }
    [[nodiscard]] std::string const& tab_manager_script() const { return m_tab_manager_script; }
    [[nodiscard]] WindowUrlGuard const& guard() const { return m_guard; }

private:
    BrowserSites m_sites;
    std::string m_browser_user_agent;
    std::string m_checkin_page_url;
    std::string m_forum_auto_login_url;
    std::string m_tab_manager_script;
    WindowUrlGuard m_guard;
};

}
