/*
 * Carries out the window commands of the page: opening, reusing, steering and closing the forum
 * window and other labelled browser windows. The openers that take an address share
 * open_or_focus_browser_window, while the login command creates a blank window of its own and
 * posts a form into it. The forum commands act on whatever window holds the forum label. A failing
 * step ends its command, and its error becomes the answer.
 */
#include "browser/browser_commands.hpp"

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

// Returns a reference into the context, so it must not be kept after the command ends.
std::shared_ptr<BrowserConfig const> const& config_of(WindowContext const& context) { return context.services.browser; }

// Runs a fixed script in the forum window's page; the page's reaction is not awaited.
shell::CommandResult run_forum_script(shell::WindowOps& windows, std::string const& script)
{
    if (!windows.has_window(FORUM_LABEL))
        return commands::null_or_error(forum_not_open());
    return commands::null_or_error(windows.evaluate_script(FORUM_LABEL, script));
}

}

// The URL is parsed before any window is touched, so a bad one creates nothing and leaves an open
// window on its page. `title` is used only on creation; a reused window keeps its old one.
Result<void> open_or_focus_browser_window(shell::WindowOps& windows, std::shared_ptr<BrowserConfig const> const& config,
    std::string const& label, std::string const& url, std::string const& title)
{
    // Looked up and created in one step on the event-loop thread, so two calls for one label
    // cannot both find it missing.
    auto parsed = parse_absolute(url);
    if (!parsed)
        return tl::unexpected(parsed.error());
    if (!windows.has_window(label))
        return windows.create_window(browser_window_settings(config, label, *parsed, title));
    // Focus comes last and only after a successful navigation. If the focus then fails, the error
    // is returned although the window is already on the new page.
    auto navigated = windows.navigate(label, *parsed);
    if (!navigated)
        return navigated;
    return windows.focus(label);
}

shell::CommandResult open_forum_window_command(NoArguments const&, WindowContext& context)
{
    auto const& config = config_of(context);
    return commands::null_or_error(
        open_or_focus_browser_window(context.windows, config, FORUM_LABEL, config->sites().forum_url, std::string(FORUM_WINDOW_TITLE)));
}

// Uses the same label as the forum opener, so an open forum window moves to the check-in page and
// no second window appears.
shell::CommandResult open_checkin_page_command(NoArguments const&, WindowContext& context)
{
    auto const& config = config_of(context);
    return commands::null_or_error(
        open_or_focus_browser_window(context.windows, config, FORUM_LABEL, config->CHECKIN_PAGE_URL(), std::string(CHECKIN_WINDOW_TITLE)));
}

shell::CommandResult open_url_in_browser_window_command(BrowserWindowArgs const& args, WindowContext& context)
{
    return commands::null_or_error(open_or_focus_browser_window(context.windows, config_of(context), args.window_label, args.url, args.title));
}

shell::CommandResult close_window_command(CloseWindowArgs const& args, WindowContext& context)
{
    // A window that is already gone counts as closed, so repeating the command answers null again.
    if (!context.windows.has_window(args.window_label))
        return nlohmann::ordered_json(nullptr);
    return commands::null_or_error(context.windows.close(args.window_label));
}

// Posts the login form into the forum window, creating a blank one first if none is open. The form
// goes into the page as it stands, without a navigation before it.
shell::CommandResult open_forum_with_login_command(ForumLoginArgs const& args, WindowContext& context)
{
    auto const& config = config_of(context);
    auto& windows = context.windows;
    // The values travel as the page function's arguments and never reach a log.
    auto arguments = login_form_arguments(config->FORUM_AUTO_LOGIN_URL(), args.uid, args.auth);
    // One lambda serves both paths, so a new and a reused window get the same function and
    // arguments. It captures by reference and is called only within this command.
    auto post_form = [&] { return windows.call_function(FORUM_LABEL, std::string(LOGIN_FORM_FUNCTION), arguments); };
    if (!windows.has_window(FORUM_LABEL)) {
        auto created = windows.create_window(forum_login_window_settings(config));
        if (!created)
            return commands::null_or_error(created);
        // Runs in the blank start page; a new window is not focused.
        return commands::null_or_error(post_form());
    }
    auto posted = post_form();
    // A post that was not delivered leaves the focus where it was.
    if (!posted)
        return commands::null_or_error(posted);
    return commands::null_or_error(windows.focus(FORUM_LABEL));
}

shell::CommandResult forum_navigate_command(ForumNavigateArgs const& args, WindowContext& context)
{
    // A missing window is told before a malformed URL.
    if (!context.windows.has_window(FORUM_LABEL))
        return commands::null_or_error(forum_not_open());
    auto parsed = parse_absolute(args.url);
    if (!parsed)
        return tl::unexpected(parsed.error());
    // Unlike the opening commands, this one does not focus the window.
    return commands::null_or_error(context.windows.navigate(FORUM_LABEL, *parsed));
}

shell::CommandResult forum_reload_command(NoArguments const&, WindowContext& context)
{
    return run_forum_script(context.windows, "window.location.reload()");
}

shell::CommandResult forum_go_back_command(NoArguments const&, WindowContext& context)
{
    // With no earlier history entry the page stays where it is, and the answer is still null.
    return run_forum_script(context.windows, "window.history.back()");
}

shell::CommandResult forum_go_forward_command(NoArguments const&, WindowContext& context)
{
    return run_forum_script(context.windows, "window.history.forward()");
}

shell::CommandResult forum_get_url_command(NoArguments const&, WindowContext& context)
{
    if (!context.windows.has_window(FORUM_LABEL))
        return commands::null_or_error(forum_not_open());
    // transform() wraps only a success as JSON; an error from current_url() is passed on
    // unchanged.
    return context.windows.current_url(FORUM_LABEL).transform([](std::string const& url) {
        return nlohmann::ordered_json(url::serialize_or_keep(url));
    });
}

}
