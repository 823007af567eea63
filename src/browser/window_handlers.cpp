#include "browser/window_handlers.hpp"

#include "browser/log_line.hpp"
#include "browser/page_scripts.hpp"
#include "browser/window_url_guard.hpp"
#include "common/url/url.hpp"

namespace vorn::browser {

namespace {

void on_page_load(shell::WindowOps& windows, BrowserConfig const& config, std::string_view prefix, std::string const& label,
    shell::LoadEvent event, std::string const& raw_url)
{
    if (event == shell::LoadEvent::Started)
        return;
    auto url = url::serialize_or_keep(raw_url);
    if (url == "about:blank")
        return;
    log_info(std::string(prefix) + " Page loaded: " + logged_url(url) + ", injecting tab manager");
    auto posted = windows.evaluate_script(label, config.tab_manager_script());
    if (!posted)
        log_failure(std::string(prefix) + " Failed to inject tab manager: " + posted.error().message);
}

void on_new_window(shell::WindowOps& windows, std::string_view prefix, std::string const& target_label, std::string const& raw_url)
{
    auto url = url::serialize_or_keep(raw_url);
    log_info(std::string(prefix) + " New window request intercepted: " + logged_url(url));
    if (!can_open_as_tab(url) || !windows.has_window(target_label))
        return;
    auto posted = windows.call_function(target_label, std::string(CREATE_TAB_FUNCTION), create_tab_arguments(url));
    if (!posted)
        log_failure(std::string(prefix) + " Failed to create new tab: " + posted.error().message);
}

// Handlers never fail outward: the shell gets its normal answer whatever happens inside.
template<class Body>
void guarded(Body&& body)
{
    try {
        body();
    } catch (...) {
    }
}

}

void on_browser_page_load(
    shell::WindowOps& windows, BrowserConfig const& config, std::string const& label, shell::LoadEvent event, std::string const& url)
{
    on_page_load(windows, config, "[Browser]", label, event, url);
}

void on_forum_page_load(
    shell::WindowOps& windows, BrowserConfig const& config, std::string const& label, shell::LoadEvent event, std::string const& url)
{
    on_page_load(windows, config, "[Forum]", label, event, url);
}

void on_browser_new_window(shell::WindowOps& windows, std::string const& own_label, std::string const& url)
{
    on_new_window(windows, "[Browser]", own_label, url);
}

void on_forum_new_window(shell::WindowOps& windows, std::string const& url) { on_new_window(windows, "[Forum]", std::string(FORUM_WINDOW_LABEL), url); }

std::shared_ptr<shell::WindowHandlers const> make_browser_window_handlers(std::shared_ptr<BrowserConfig const> config, std::string label)
{
    auto handlers = std::make_shared<shell::WindowHandlers>();
    handlers->on_page_load = [config](shell::WindowOps& windows, std::string const& own, shell::LoadEvent event, std::string const& url) {
        guarded([&] { on_browser_page_load(windows, *config, own, event, url); });
    };
    handlers->on_new_window = [label = std::move(label)](shell::WindowOps& windows, std::string const& url) {
        guarded([&] { on_browser_new_window(windows, label, url); });
    };
    handlers->allow_navigation = [config](shell::WindowOps&, std::string const& url) {
        bool allowed = false;
        guarded([&] { allowed = config->guard().is_allowed_window_url(url); });
        return allowed;
    };
    return handlers;
}

std::shared_ptr<shell::WindowHandlers const> make_forum_window_handlers(std::shared_ptr<BrowserConfig const> config)
{
    auto handlers = std::make_shared<shell::WindowHandlers>();
    handlers->on_page_load = [config](shell::WindowOps& windows, std::string const& own, shell::LoadEvent event, std::string const& url) {
        guarded([&] { on_forum_page_load(windows, *config, own, event, url); });
    };
    handlers->on_new_window = [](shell::WindowOps& windows, std::string const& url) {
        guarded([&] { on_forum_new_window(windows, url); });
    };
    handlers->allow_navigation = [config](shell::WindowOps&, std::string const& url) {
        bool allowed = false;
        guarded([&] { allowed = config->guard().is_allowed_window_url(url); });
        return allowed;
    };
    return handlers;
}

}
