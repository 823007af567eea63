/*
 * Derives the user agent, page URLs, tab script and URL guard from two root addresses at
 * construction.
 */
#include "browser/browser_config.hpp"

#include "browser/tab_manager_script.hpp"

namespace vorn::browser {

std::string user_agent_for_site(std::string_view site_url)
{
    return "Tamel-Desktop-Browser/1.8.0 (+" + std::string(site_url) + ") Chrome/120.0.0.0";
}

// m_sites must stay declared first: the other members initialise from it after `sites` has been
// moved away.
BrowserConfig::BrowserConfig(BrowserSites sites)
    : m_sites(std::move(sites))
    , m_browser_user_agent(user_agent_for_site(m_sites.site_url))
    , m_checkin_page_url(m_sites.forum_url + std::string(CHECKIN_PATH))
    , m_forum_auto_login_url(m_sites.forum_url + std::string(FORUM_AUTO_LOGIN_PATH))
    , m_tab_manager_script(build_tab_manager_script(m_sites.forum_url))
    , m_guard(m_sites.forum_url, m_sites.site_url)
{
}

}
