#include "browser/browser_commands.hpp"

#include "browser/main_thread.hpp"
#include "browser/page_scripts.hpp"
#include "browser/window_kinds.hpp"
#include "common/url/url.hpp"

namespace vorn::browser {

namespace {

std::string const FORUM_LABEL(FORUM_WINDOW_LABEL);

Result<std::string> parse_absolute(std::string const& text)
{
    auto url = url::parse_url(text);
    if (!url)
        return make_error(ErrorCode::InvalidArgument, url.error().message);
    return url->serialize();
}

Result<void> forum_not_open() { return make_error(ErrorCode::NotFound, std::string(FORUM_NOT_OPEN)); }

CommandBody opening_command(std::shared_ptr<BrowserConfig const> config, std::string label, std::string url, std::string title)
{
    return [config = std::move(config), label = std::move(label), url = std::move(url), title = std::move(title)](std::vector<std::string> const&, shell::PageCall const& call) {
        answer_on_main(call, [config, label, url, title](shell::AppHandle& app) {
            return open_or_focus_browser_window(app, config, label, url, title);
        });
    };
}

// Runs a fixed script in the forum window's page; the page's reaction is not awaited.
CommandBody forum_script_command(std::string script)
{
    return [script = std::move(script)](std::vector<std::string> const&, shell::PageCall const& call) {
        answer_on_main(call, [script](shell::AppHandle& app) -> Result<void> {
            if (!app.has_window(FORUM_LABEL))
                return forum_not_open();
            return app.evaluate_script(FORUM_LABEL, script);
        });
    };
}

}

Result<void> open_or_focus_browser_window(shell::AppHandle& app, std::shared_ptr<BrowserConfig const> const& config,
    std::string const& label, std::string const& url, std::string const& title)
{
    // Looked up and created in one step on the event-loop thread, so two calls for one label
    // cannot both find it missing.
    auto parsed = parse_absolute(url);
    if (!parsed)
        return tl::unexpected(parsed.error());
    if (!app.has_window(label))
        return app.create_window(browser_window_settings(config, label, *parsed, title));
    auto navigated = app.navigate(label, *parsed);
    if (!navigated)
        return navigated;
    return app.focus(label);
}

BrowserCommands make_browser_commands(std::shared_ptr<BrowserConfig const> const& config)
{
    BrowserCommands commands;
    commands.open_forum_window
        = opening_command(config, FORUM_LABEL, config->sites().forum_url, std::string(FORUM_WINDOW_TITLE));
    commands.open_checkin_page
        = opening_command(config, FORUM_LABEL, config->checkin_page_url(), std::string(CHECKIN_WINDOW_TITLE));

    commands.open_url_in_browser_window = [config](std::vector<std::string> args, shell::PageCall const& call) {
        answer_on_main(call, [config, label = std::move(args[0]), url = std::move(args[1]), title = std::move(args[2])](
                                 shell::AppHandle& app) { return open_or_focus_browser_window(app, config, label, url, title); });
    };

    commands.close_window = [](std::vector<std::string> args, shell::PageCall const& call) {
        answer_on_main(call, [label = std::move(args[0])](shell::AppHandle& app) -> Result<void> {
            if (!app.has_window(label))
                return {};
            return app.close(label);
        });
    };

    commands.open_forum_with_login = [config](std::vector<std::string> args, shell::PageCall const& call) {
        // Built before the lookup, on every call; the values never reach a log.
        auto script = build_login_form_script(config->forum_auto_login_url(), args[0], args[1]);
        answer_on_main(call, [config, script = std::move(script)](shell::AppHandle& app) -> Result<void> {
            if (!app.has_window(FORUM_LABEL)) {
                auto created = app.create_window(forum_login_window_settings(config));
                if (!created)
                    return created;
                // Runs in the blank start page; a new window is not focused.
                return app.evaluate_script(FORUM_LABEL, script);
            }
            auto posted = app.evaluate_script(FORUM_LABEL, script);
            if (!posted)
                return posted;
            return app.focus(FORUM_LABEL);
        });
    };

    commands.forum_navigate = [](std::vector<std::string> args, shell::PageCall const& call) {
        answer_on_main(call, [url = std::move(args[0])](shell::AppHandle& app) -> Result<void> {
            // A missing window is told before a malformed URL.
            if (!app.has_window(FORUM_LABEL))
                return forum_not_open();
            auto parsed = parse_absolute(url);
            if (!parsed)
                return tl::unexpected(parsed.error());
            return app.navigate(FORUM_LABEL, *parsed);
        });
    };

    commands.forum_reload = forum_script_command("window.location.reload()");
    commands.forum_go_back = forum_script_command("window.history.back()");
    commands.forum_go_forward = forum_script_command("window.history.forward()");

    commands.forum_get_url = [](std::vector<std::string> const&, shell::PageCall const& call) {
        if (!call.app) {
            call.answer(make_error("the application is not running"));
            return;
        }
        auto url = wait_on_main(*call.app, [](shell::AppHandle& app) -> Result<std::string> {
            if (!app.has_window(FORUM_LABEL))
                return tl::unexpected(forum_not_open().error());
            return app.current_url(FORUM_LABEL);
        });
        if (url)
            call.answer(nlohmann::ordered_json(url::serialize_or_keep(*url)));
        else
            call.answer(tl::unexpected(url.error()));
    };

    return commands;
}

}
