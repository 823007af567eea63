#include "browser/window_kinds.hpp"

#include "browser/window_handlers.hpp"

namespace vorn::browser {

namespace {

shell::WindowSettings secondary_window(BrowserConfig const& config, std::string label, std::string url, std::string title)
{
    shell::WindowSettings settings;
    settings.label = std::move(label);
    settings.url = std::move(url);
    settings.title = std::move(title);
    settings.inner_size = { 1200, 800 };
    settings.min_inner_size = shell::Size { 800, 600 };
    settings.user_agent = config.BROWSER_USER_AGENT();
    return settings;
}

}

shell::WindowSettings browser_window_settings(
    std::shared_ptr<BrowserConfig const> const& config, std::string label, std::string url, std::string title)
{
    auto settings = secondary_window(*config, label, std::move(url), std::move(title));
    settings.handlers = make_browser_window_handlers(config, std::move(label));
    return settings;
}

shell::WindowSettings forum_login_window_settings(std::shared_ptr<BrowserConfig const> const& config)
{
    auto settings = secondary_window(*config, std::string(FORUM_WINDOW_LABEL), "about:blank", std::string(FORUM_WINDOW_TITLE));
    settings.handlers = make_forum_window_handlers(config);
    return settings;
}

}
