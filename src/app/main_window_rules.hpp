#pragma once

// Where a navigation in the main window may go. The embedded interface must never be replaced
// by another page; links meant for the outside go to the system's handler instead. The shell
// knows no window by name: the program hands these rules to the main window as its handlers.
//
//   settings.handlers = make_main_window_handlers(AutomationMode::Off);

#include "shell/window_settings.hpp"

#include <memory>
#include <string_view>

namespace vorn::app {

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

// Navigations and new windows decided by the two rules above; what goes outside is handed to the
// system's handler, and a failure to open it is logged without the address.
[[nodiscard]] std::shared_ptr<shell::WindowHandlers const> make_main_window_handlers(AutomationMode automation);

}
