#pragma once

// The sign-in window `steam_login`: opened or reused by open_steam_login, its navigation handler
// intercepts the callback, emits `login-token-ready` to every page and closes the window 300 ms
// later from a thread of its own.
//
//   bodies.set(CommandId::OpenSteamLogin, signin::make_open_steam_login(browser_config));

#include "browser/browser_config.hpp"
#include "browser/browser_commands.hpp"
#include "shell/app_handle.hpp"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace vorn::signin {

inline constexpr std::string_view LOGIN_WINDOW_LABEL = "steam_login";
inline constexpr std::string_view LOGIN_TOKEN_EVENT = "login-token-ready";
inline constexpr std::chrono::milliseconds LOGIN_CLOSE_DELAY { 300 };

// Every navigation but the callback goes ahead; the callback is refused, and emits when it carries a token.
[[nodiscard]] bool on_login_navigation(shell::AppHandle& app, std::weak_ptr<shell::AppHandle> const& handle, std::string const& url);

// Sleeps, then asks the window to close if it is still there; a failure is ignored.
void close_login_window_later(std::weak_ptr<shell::AppHandle> const& handle, std::chrono::milliseconds delay = LOGIN_CLOSE_DELAY);

[[nodiscard]] shell::WindowSettings login_window_settings(
    browser::BrowserConfig const& config, std::string url, std::weak_ptr<shell::AppHandle> handle);

[[nodiscard]] browser::CommandBody make_open_steam_login(std::shared_ptr<browser::BrowserConfig const> config);

}
