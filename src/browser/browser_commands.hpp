#pragma once

// The commands that open, steer and close the forum and browser windows. Each body takes its
// string arguments in table order and answers the call once; window work runs on the event-loop
// thread, and only forum_get_url holds its worker until that thread has answered.
//
//   auto commands = make_browser_commands(std::make_shared<BrowserConfig const>(sites));
//   bodies.set(CommandId::OpenForumWindow, commands.open_forum_window);

#include "browser/browser_config.hpp"
#include "common/error.hpp"
#include "shell/app_handle.hpp"
#include "shell/page_call.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn::browser {

using CommandBody = std::function<void(std::vector<std::string> args, shell::PageCall const& call)>;

inline constexpr std::string_view FORUM_NOT_OPEN = "论坛窗口未打开";

struct BrowserCommands {
    CommandBody open_forum_window;
    CommandBody open_checkin_page;
    CommandBody open_url_in_browser_window;
    CommandBody close_window;
    CommandBody open_forum_with_login;
    CommandBody forum_navigate;
    CommandBody forum_reload;
    CommandBody forum_go_back;
    CommandBody forum_go_forward;
    CommandBody forum_get_url;
};

[[nodiscard]] BrowserCommands make_browser_commands(std::shared_ptr<BrowserConfig const> const& config);

// On the event-loop thread: creates a browser window under `label`, or navigates and focuses the
// window that has it, whatever its kind.
[[nodiscard]] Result<void> open_or_focus_browser_window(shell::AppHandle& app, std::shared_ptr<BrowserConfig const> const& config,
    std::string const& label, std::string const& url, std::string const& title);

}
