#include "browser/browser_config.hpp"

#include "browser/tab_manager_script.hpp"

namespace vorn::browser {

std::string browser_user_agent(std::string_view site_url)
{
    return "Tamel-Desktop-Browser/1.8.0 (+" + std::string(site_url) + ") Chrome/120.0.0.0";
}

BrowserConfig::BrowserConfig(BrowserSites sites)
    : m_sites(std::move(sites))
    , m_user_agent(browser_user_agent(m_sites.site_url))
    , m_checkin_page_url(m_sites.forum_url + std::string(CHECKIN_PATH))
    , m_forum_auto_login_url(m_sites.forum_url + std::string(FORUM_AUTO_LOGIN_PATH))
    , m_tab_manager_script(build_tab_manager_script(m_sites.forum_url))
    , m_guard(m_sites.forum_url, m_sites.site_url)
{
}

}
