#pragma once

// Where a navigation in the main window may go. The embedded interface must never be replaced
// by another page; links meant for the outside go to the system's handler instead.

#include <string_view>

namespace vorn::shell {

enum class NavigationDecision {
    Allow,
    OpenExternally,
    Block,
};

enum class AutomationMode {
    Off,
    On,
};

[[nodiscard]] NavigationDecision decide_main_navigation(std::string_view url, AutomationMode automation);

// A new window asked for by the page (a target="_blank" link or window.open).
[[nodiscard]] NavigationDecision decide_main_new_window(std::string_view url);

}
