#pragma once

// The settings of the two window kinds: a browser window under the caller's label, and the
// forum login window `forum`, which starts blank and is logged in by a posted form.

#include "browser/browser_config.hpp"
#include "shell/window_settings.hpp"

#include <memory>
#include <string>

namespace vorn::browser {

[[nodiscard]] shell::WindowSettings browser_window_settings(
    std::shared_ptr<BrowserConfig const> const& config, std::string label, std::string url, std::string title);

[[nodiscard]] shell::WindowSettings forum_login_window_settings(std::shared_ptr<BrowserConfig const> const& config);

}
