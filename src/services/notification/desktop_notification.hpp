#pragma once

#include "common/error.hpp"

#include <string>

namespace vorn::services::notification {

struct DesktopNotification {
    std::string title;
    std::string body;
    // An icon-theme name; empty for the daemon's default.
    std::string icon;
};

// Shows the notification through the session's notification daemon; blocks on the bus call.
// Fails, rather than dropping it silently, when there is no session bus or no daemon.
[[nodiscard]] Result<void> show_desktop_notification(DesktopNotification const& notification);

}
