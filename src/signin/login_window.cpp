#include "signin/login_window.hpp"

#include "browser/log_line.hpp"
#include "browser/main_thread.hpp"
#include "common/url/url.hpp"
#include "signin/login_callback.hpp"

#include <thread>

namespace vorn::signin {

namespace {

std::string const LOGIN_LABEL(LOGIN_WINDOW_LABEL);

void ask_to_close(std::weak_ptr<shell::AppHandle> const& handle)
{
    auto app = handle.lock();
    if (!app)
        return;
    app->post_to_main([handle] {
        if (auto live = handle.lock(); live && live->has_window(LOGIN_LABEL))
            (void)live->close(LOGIN_LABEL);
    });
}

}

bool on_login_navigation(shell::AppHandle& app, std::weak_ptr<shell::AppHandle> const& handle, std::string const& url)
{
    auto callback = read_login_callback(url);
    if (!callback)
        return true;
    browser::log_info("[Login] Token redirect intercepted: " + callback->logged_url);
    if (!callback->payload_text)
        return false;
    browser::log_info("[Login] Emitting login-token-ready event");
    app.emit(std::string(LOGIN_TOKEN_EVENT), nlohmann::json(*callback->payload_text));
    try {
        std::thread(close_login_window_later, handle, LOGIN_CLOSE_DELAY).detach();
    } catch (std::exception const&) {
        // Without a thread the window still closes, only sooner: posted, so not inside this callback.
        ask_to_close(handle);
    }
    return false;
}

void close_login_window_later(std::weak_ptr<shell::AppHandle> const& handle, std::chrono::milliseconds delay)
{
    std::this_thread::sleep_for(delay);
    ask_to_close(handle);
}

shell::WindowSettings login_window_settings(browser::BrowserConfig const& config, std::string url, std::weak_ptr<shell::AppHandle> handle)
{
    shell::WindowSettings settings;
    settings.label = LOGIN_LABEL;
    settings.url = std::move(url);
    settings.title = "Login";
    settings.inner_size = { 900, 700 };
    settings.min_inner_size = shell::Size { 600, 500 };
    settings.user_agent = config.user_agent();
    auto handlers = std::make_shared<shell::WindowHandlers>();
    handlers->allow_navigation = [handle = std::move(handle)](shell::AppHandle& app, std::string const& target) {
        // Never fails outward; a handler that cannot decide refuses.
        try {
            return on_login_navigation(app, handle, target);
        } catch (...) {
            return false;
        }
    };
    settings.handlers = std::move(handlers);
    return settings;
}

browser::CommandBody make_open_steam_login(std::shared_ptr<browser::BrowserConfig const> config)
{
    return [config = std::move(config)](std::vector<std::string> args, shell::PageCall const& call) {
        std::weak_ptr<shell::AppHandle> handle = call.app;
        browser::answer_on_main(call, [config, handle, login_url = std::move(args[0])](shell::AppHandle& app) -> Result<void> {
            auto parsed = url::parse_url(login_url);
            if (!parsed)
                return make_error(ErrorCode::InvalidArgument, parsed.error().message);
            if (!app.has_window(LOGIN_LABEL))
                return app.create_window(login_window_settings(*config, parsed->serialize(), handle));
            // The window keeps the handler it was made with.
            auto navigated = app.navigate(LOGIN_LABEL, parsed->serialize());
            if (!navigated)
                return navigated;
            return app.focus(LOGIN_LABEL);
        });
    };
}

}
