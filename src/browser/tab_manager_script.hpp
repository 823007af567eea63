#pragma once

// The tab bar that forum and browser windows put into every page they finish loading: tabs,
// back/forward/reload/new-tab buttons, `_blank` links and window.open turned into tabs, and the
// page API window.__tamelTabs.

#include <string>
#include <string_view>

namespace vorn::browser {

// The forum's root address is the only value in the script (tab titles, the new-tab page).
[[nodiscard]] std::string build_tab_manager_script(std::string_view forum_url);

}
