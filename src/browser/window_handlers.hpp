#pragma once

// The three handlers that every forum and browser window carries: the tab manager put into each
// finished page, new-window requests turned into tabs, and the navigation guard. The two kinds
// differ only in their log prefix and in which window a new tab goes to.
//
//   settings.handlers = make_browser_window_handlers(config, "docs");
//   settings.handlers = make_forum_window_handlers(config);

#include "browser/browser_config.hpp"
#include "shell/app_handle.hpp"
#include "shell/window_settings.hpp"

#include <memory>
#include <string>

namespace vorn::browser {

void on_browser_page_load(shell::WindowOps& windows, BrowserConfig const& config, std::string const& label, shell::LoadEvent event,
    std::string const& url);
void on_forum_page_load(shell::WindowOps& windows, BrowserConfig const& config, std::string const& label, shell::LoadEvent event,
    std::string const& url);

// The browser variant adds the tab to the window whose label it holds, the forum variant to `forum`;
// a URL no tab could navigate to (can_open_as_tab) is only logged.
void on_browser_new_window(shell::WindowOps& windows, std::string const& own_label, std::string const& url);
void on_forum_new_window(shell::WindowOps& windows, std::string const& url);

[[nodiscard]] std::shared_ptr<shell::WindowHandlers const> make_browser_window_handlers(
    std::shared_ptr<BrowserConfig const> config, std::string label);
[[nodiscard]] std::shared_ptr<shell::WindowHandlers const> make_forum_window_handlers(std::shared_ptr<BrowserConfig const> config);

}
