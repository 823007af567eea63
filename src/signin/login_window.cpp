#include "signin/login_window.hpp"

#include "browser/log_line.hpp"
#include "common/url/url.hpp"
#include "signin/login_callback.hpp"

namespace vorn::signin {

namespace {

std::string const LOGIN_LABEL(LOGIN_WINDOW_LABEL);

void close_if_open(shell::WindowOps& windows)
{
    if (windows.has_window(LOGIN_LABEL))
        (void)windows.close(LOGIN_LABEL);
}

}

bool on_login_navigation(shell::WindowOps& windows, std::weak_ptr<shell::AppHandle> const& handle, shell::CallbackArrival const& navigation)
{
    auto callback = read_login_callback(navigation.url);
    if (!callback)
        return true;
    browser::log_info("[Login] Token redirect intercepted: " + browser::logged_url(callback->logged_url));
    if (!callback->payload_text)
        return false;
    // A frame of another site may send the whole window to an address of its own that leads here.
    if (!sent_by_sign_in_site(navigation.sender, navigation.requested)) {
        browser::log_info(refused_sender_line(navigation.sender, navigation.requested));
        return false;
    }
    browser::log_info("[Login] Emitting login-token-ready event");
    windows.emit(std::string(LOGIN_TOKEN_EVENT), nlohmann::json(*callback->payload_text));
    close_login_window_later(handle, LOGIN_CLOSE_DELAY);
    return false;
}

void close_login_window_later(std::weak_ptr<shell::AppHandle> const& handle, std::chrono::milliseconds delay)
{
    if (auto app = handle.lock())
        app->post_after(delay, close_if_open);
}

shell::WindowSettings login_window_settings(browser::BrowserConfig const& config, std::string url, std::weak_ptr<shell::AppHandle> handle)
{
    shell::WindowSettings settings;
    settings.label = LOGIN_LABEL;
    settings.url = std::move(url);
    settings.title = "Login";
    settings.inner_size = { 900, 700 };
    settings.min_inner_size = shell::Size { 600, 500 };
    settings.user_agent = config.BROWSER_USER_AGENT();
    auto handlers = std::make_shared<shell::WindowHandlers>();
    handlers->allow_navigation = [handle](shell::WindowOps& windows, std::string const& target) {
        // Never fails outward; a handler that cannot decide refuses.
        try {
            return on_login_navigation(windows, handle, { target, {}, {} });
        } catch (...) {
            return false;
        }
    };
    // A frame of the provider's page, whatever its origin, must not hand the program a token.
    handlers->on_callback = [handle = std::move(handle)](shell::WindowOps& windows, shell::CallbackArrival const& arrival) {
        try {
            (void)on_login_navigation(windows, handle, arrival);
        } catch (...) {
            // Refused: nothing was emitted.
        }
    };
    settings.handlers = std::move(handlers);
    return settings;
}

shell::CommandResult open_steam_login_command(OpenSteamLoginArgs const& args, commands::WindowContext& context)
{
    auto parsed = url::parse_url(args.login_url);
    if (!parsed)
        return make_error(ErrorCode::InvalidArgument, parsed.error().message);
    auto& windows = context.windows;
    if (!windows.has_window(LOGIN_LABEL))
        return commands::null_or_error(windows.create_window(login_window_settings(*context.services.browser, parsed->serialize(), context.app)));
    // The window keeps the handler it was made with.
    auto navigated = windows.navigate(LOGIN_LABEL, parsed->serialize());
    if (!navigated)
        return commands::null_or_error(navigated);
    return commands::null_or_error(windows.focus(LOGIN_LABEL));
}

}
