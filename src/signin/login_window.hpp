#pragma once

// The sign-in window `steam_login`: opened or reused by open_steam_login, its navigation handler
// intercepts the callback, emits `login-token-ready` to every page and closes the window 300 ms
// later through a delayed post.
//
//   inline constexpr std::array SIGNIN_COMMANDS { commands::window_command<open_steam_login_command>("open_steam_login") };

#include "browser/browser_config.hpp"
#include "commands/command.hpp"
#include "shell/app_handle.hpp"

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace vorn::signin {

inline constexpr std::string_view LOGIN_WINDOW_LABEL = "steam_login";
inline constexpr std::string_view LOGIN_TOKEN_EVENT = "login-token-ready";
inline constexpr std::chrono::milliseconds LOGIN_CLOSE_DELAY { 300 };

// Every navigation but the callback goes ahead; the callback is refused, and emits when it carries
// a token and an address of the sign-in's site sent the window there (`navigation.sender`: the
// site is the host of `navigation.requested`, the loginUrl the window was last opened at).
[[nodiscard]] bool on_login_navigation(
    shell::WindowOps& windows, std::weak_ptr<shell::AppHandle> const& handle, shell::CallbackArrival const& navigation);

// Asks the event loop to close the window after `delay` if it is still there; a failure is ignored.
void close_login_window_later(std::weak_ptr<shell::AppHandle> const& handle, std::chrono::milliseconds delay = LOGIN_CLOSE_DELAY);

[[nodiscard]] shell::WindowSettings login_window_settings(
    browser::BrowserConfig const& config, std::string url, std::weak_ptr<shell::AppHandle> handle);

struct OpenSteamLoginArgs {
    std::string login_url;
    static constexpr auto keys() { return std::array { commands::Key<OpenSteamLoginArgs> { "loginUrl", &OpenSteamLoginArgs::login_url } }; }
};

[[nodiscard]] shell::CommandResult open_steam_login_command(OpenSteamLoginArgs const& args, commands::WindowContext& context);

inline constexpr std::array SIGNIN_COMMANDS { commands::window_command<open_steam_login_command>("open_steam_login") };

}
