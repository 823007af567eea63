#pragma once

// The commands that open, steer and close the forum and browser windows. Each runs on the
// event-loop thread with the windows at hand.
//
//   auto opened = open_forum_window_command({}, context);   // null, or the shell's error text

#include "browser/browser_config.hpp"
#include "commands/command.hpp"
#include "common/error.hpp"
#include "shell/app_handle.hpp"

#include <array>
#include <memory>
#include <string>

namespace vorn::browser {

inline constexpr std::string_view FORUM_NOT_OPEN = "论坛窗口未打开";

struct BrowserWindowArgs {
    std::string window_label;
    std::string url;
    std::string title;
    static constexpr auto keys()
    {
        return std::array { commands::Key<BrowserWindowArgs> { "windowLabel", &BrowserWindowArgs::window_label },
            commands::Key<BrowserWindowArgs> { "url", &BrowserWindowArgs::url },
            commands::Key<BrowserWindowArgs> { "title", &BrowserWindowArgs::title } };
    }
};

struct CloseWindowArgs {
    std::string window_label;
    static constexpr auto keys() { return std::array { commands::Key<CloseWindowArgs> { "windowLabel", &CloseWindowArgs::window_label } }; }
};

struct ForumLoginArgs {
    std::string uid;
    std::string auth;
    static constexpr auto keys()
    {
        return std::array { commands::Key<ForumLoginArgs> { "uid", &ForumLoginArgs::uid },
            commands::Key<ForumLoginArgs> { "auth", &ForumLoginArgs::auth } };
    }
};

struct ForumNavigateArgs {
    std::string url;
    static constexpr auto keys() { return std::array { commands::Key<ForumNavigateArgs> { "url", &ForumNavigateArgs::url } }; }
};

using commands::NoArguments;
using commands::WindowContext;

[[nodiscard]] shell::CommandResult open_forum_window_command(NoArguments const& args, WindowContext& context);
[[nodiscard]] shell::CommandResult open_checkin_page_command(NoArguments const& args, WindowContext& context);
[[nodiscard]] shell::CommandResult open_url_in_browser_window_command(BrowserWindowArgs const& args, WindowContext& context);
[[nodiscard]] shell::CommandResult close_window_command(CloseWindowArgs const& args, WindowContext& context);
[[nodiscard]] shell::CommandResult open_forum_with_login_command(ForumLoginArgs const& args, WindowContext& context);
[[nodiscard]] shell::CommandResult forum_navigate_command(ForumNavigateArgs const& args, WindowContext& context);
[[nodiscard]] shell::CommandResult forum_reload_command(NoArguments const& args, WindowContext& context);
[[nodiscard]] shell::CommandResult forum_go_back_command(NoArguments const& args, WindowContext& context);
[[nodiscard]] shell::CommandResult forum_go_forward_command(NoArguments const& args, WindowContext& context);
[[nodiscard]] shell::CommandResult forum_get_url_command(NoArguments const& args, WindowContext& context);

inline constexpr std::array BROWSER_COMMANDS {
    commands::window_command<open_forum_window_command>("open_forum_window"),
    commands::window_command<open_checkin_page_command>("open_checkin_page"),
    commands::window_command<open_url_in_browser_window_command>("open_url_in_browser_window"),
    commands::window_command<close_window_command>("close_window"),
    commands::window_command<open_forum_with_login_command>("open_forum_with_login"),
    commands::window_command<forum_navigate_command>("forum_navigate"),
    commands::window_command<forum_reload_command>("forum_reload"),
    commands::window_command<forum_go_back_command>("forum_go_back"),
    commands::window_command<forum_go_forward_command>("forum_go_forward"),
    commands::window_command<forum_get_url_command>("forum_get_url"),
};

// Creates a browser window under `label`, or navigates and focuses the window that has it,
// whatever its kind.
[[nodiscard]] Result<void> open_or_focus_browser_window(shell::WindowOps& windows, std::shared_ptr<BrowserConfig const> const& config,
    std::string const& label, std::string const& url, std::string const& title);

}
