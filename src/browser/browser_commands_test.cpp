/*
 * Runs the window commands against a fake app that records window operations and can be told to
 * fail the next one of a kind. Tests compare the recorded operations, their order included, as
 * well as the answers, so a needless focus or a second window is noticed. The fixture's call()
 * sends each command through the main thread, and two tests also check that no window call
 * happened elsewhere.
 */
#include "browser/browser_commands.hpp"

#include "browser/page_scripts.hpp"
#include "browser/test_support/fake_app_handle.hpp"

#include <future>
#include <gtest/gtest.h>

namespace vorn::browser {
namespace {

using testing::FakeAppHandle;

constexpr char const* FORUM = "https://forum.vorn.example";

// One fake app and one configuration per test. Members are initialised in the order they are
// declared, and `services` copies `config`, so it has to come after it.
struct Fixture {
    std::shared_ptr<FakeAppHandle> app = std::make_shared<FakeAppHandle>();
    std::shared_ptr<BrowserConfig const> config
        = std::make_shared<BrowserConfig const>(BrowserSites { FORUM, "https://servers.vorn.example" });
    commands::CommandServices services = [this] {
        commands::CommandServices s;
        s.browser = config;
        return s;
    }();

    // Runs a command on the main thread, as the dispatcher does, and gives its answer.
    template<class Args>
    shell::CommandResult call(shell::CommandResult (*command)(Args const&, WindowContext&), Args args = {})
    {
        // Starts as an error, so a command that did not run cannot pass for a null answer. The
        // lambda writes to this local, so run_on_main() has to finish before it returns.
        shell::CommandResult result = make_error("not run");
        app->run_on_main([&] {
            WindowContext context { { services, app }, *app };
            result = command(args, context);
        });
        return result;
    }
};

// Checks for a JSON null as well as for success: a command that answered with some other value
// would fail here.
void expect_null(shell::CommandResult const& result)
{
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_TRUE(result->is_null());
}

void expect_error(shell::CommandResult const& result, std::string const& text)
{
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, text);
}

TEST(OpenForumWindow, CreatesABrowserWindowAndThenReusesIt)
{
    Fixture f;
    expect_null(f.call(open_forum_window_command));
    auto window = f.app->window("forum");
    ASSERT_TRUE(window);
    auto const& s = window->settings;
    // The configured address has no path; parsing adds the final "/".
    EXPECT_EQ(s.url, "https://forum.vorn.example/");
    EXPECT_EQ(s.title, "Vorn 社区论坛");
    EXPECT_EQ(s.inner_size.width, 1200);
    EXPECT_EQ(s.inner_size.height, 800);
    ASSERT_TRUE(s.min_inner_size);
    EXPECT_EQ(s.min_inner_size->width, 800);
    EXPECT_EQ(s.min_inner_size->height, 600);
    EXPECT_EQ(s.user_agent, "Tamel-Desktop-Browser/1.8.0 (+https://servers.vorn.example) Chrome/120.0.0.0");
    EXPECT_FALSE(s.has_bridge);
    ASSERT_TRUE(s.handlers);
    EXPECT_TRUE(s.handlers->on_page_load && s.handlers->on_new_window && s.handlers->allow_navigation);

    expect_null(f.call(open_checkin_page_command));
    expect_null(f.call(open_forum_window_command));
    // The first call only creates. Each of the next two finds the label taken and gives a navigate
    // and a focus, hence five entries for three commands.
    EXPECT_EQ(f.app->operations(),
        (std::vector<std::string> { "create forum https://forum.vorn.example/",
            "navigate forum https://forum.vorn.example/plugin.php?id=quil_core_api:tamel_sign", "focus forum",
            "navigate forum https://forum.vorn.example/", "focus forum" }));
    EXPECT_EQ(f.app->window("forum")->settings.title, "Vorn 社区论坛");
    EXPECT_EQ(f.app->calls_off_main(), 0);
}

// Here the check-in command comes first and creates the window, so its own title is used; after
// the forum command it would not be.
TEST(OpenCheckinPage, TitlesTheWindowOnlyWhenItCreatesIt)
{
    Fixture f;
    expect_null(f.call(open_checkin_page_command));
    EXPECT_EQ(f.app->window("forum")->settings.title, "Vorn 社区论坛 - 签到");
    EXPECT_EQ(f.app->window("forum")->url, "https://forum.vorn.example/plugin.php?id=quil_core_api:tamel_sign");
}

TEST(OpenUrlInBrowserWindow, ParsesTheUrlAndRefusesARelativeOne)
{
    Fixture f;
    // The arguments are label, URL and title. The URL is refused before the window step, so no
    // "docs" window is left behind.
    expect_error(f.call(open_url_in_browser_window_command, { "docs", "/relative", "Docs" }), "relative URL without a base");
    EXPECT_FALSE(f.app->window("docs"));

    expect_null(f.call(open_url_in_browser_window_command, { "docs", "HTTPS://Servers.Vorn.Example:443/a/../b", "Docs" }));
    // Normalising lowers the scheme and host, drops 443 as the default port of https, and folds
    // "/a/../b" into "/b".
    EXPECT_EQ(f.app->window("docs")->settings.url, "https://servers.vorn.example/b");
    EXPECT_EQ(f.app->window("docs")->settings.title, "Docs");

    // An existing window keeps its page and title when the URL is bad, and ignores the title otherwise.
    expect_error(f.call(open_url_in_browser_window_command, { "docs", "http://", "Other" }), "empty host");
    expect_null(f.call(open_url_in_browser_window_command, { "docs", "https://forum.vorn.example/x", "Other" }));
    EXPECT_EQ(f.app->window("docs")->url, "https://forum.vorn.example/x");
    EXPECT_EQ(f.app->window("docs")->settings.title, "Docs");
}

// The label alone decides on reuse: a window made by the login command serves the general command
// too.
TEST(OpenUrlInBrowserWindow, ReusesAWindowOfAnyKind)
{
    Fixture f;
    expect_null(f.call(open_forum_with_login_command, { "1", "a" }));
    expect_null(f.call(open_url_in_browser_window_command, { "forum", "https://forum.vorn.example/t/2", "ignored" }));
    auto window = f.app->window("forum");
    // settings.url is the address the window was created with and url the page it shows now. The
    // blank start address proves that this is still the login window.
    EXPECT_EQ(window->settings.url, "about:blank");
    EXPECT_EQ(window->url, "https://forum.vorn.example/t/2");
}

TEST(OpeningCommands, PassOnTheShellsErrors)
{
    Fixture f;
    f.app->fail_next("create", "label refused");
    expect_error(f.call(open_forum_window_command), "label refused");
    // The injected failure is used up and no window was made, so the same command now creates one.
    expect_null(f.call(open_forum_window_command));
    f.app->fail_next("navigate", "navigation failed");
    expect_error(f.call(open_forum_window_command), "navigation failed");
    f.app->fail_next("focus", "focus failed");
    expect_error(f.call(open_checkin_page_command), "focus failed");
    // The navigation before the failed focus stays.
    EXPECT_EQ(f.app->window("forum")->url, "https://forum.vorn.example/plugin.php?id=quil_core_api:tamel_sign");
}

// Lookup and creation run in one main-thread task, so whichever call comes second finds the window
// and navigates it. Both succeed and the order does not matter.
TEST(OpeningCommands, TwoCallsAtOnceMakeOneWindow)
{
    Fixture f;
    auto first = std::async(std::launch::async, [&] { return f.call(open_forum_window_command); });
    auto second = std::async(std::launch::async, [&] { return f.call(open_forum_window_command); });
    expect_null(first.get());
    expect_null(second.get());
    auto ops = f.app->operations();
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](auto const& op) { return op.starts_with("create"); }), 1);
}

TEST(CloseWindow, ClosesAKnownWindowAndIgnoresAMissingOne)
{
    Fixture f;
    expect_null(f.call(close_window_command, { "nothing" }));
    // A missing window is answered without asking the shell to close anything.
    EXPECT_TRUE(f.app->operations().empty());
    expect_null(f.call(open_forum_window_command));
    f.app->fail_next("close", "close refused");
    expect_error(f.call(close_window_command, { "forum" }), "close refused");
    // The refused close left the window in place, so this second try still has something to close.
    // Afterwards the label is free for a new window.
    expect_null(f.call(close_window_command, { "forum" }));
    EXPECT_FALSE(f.app->window("forum"));
    expect_null(f.call(open_forum_window_command));
    EXPECT_TRUE(f.app->window("forum"));
}

TEST(OpenForumWithLogin, CreatesTheBlankLoginWindowAndPostsTheForm)
{
    Fixture f;
    // The value holds both kinds of quote, a backslash and a closing script tag, which would break
    // script text they were pasted into. As a function argument it must arrive unchanged.
    expect_null(f.call(open_forum_with_login_command, { "42", "a'b\"c\\</script>" }));
    auto window = f.app->window("forum");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->settings.url, "about:blank");
    EXPECT_EQ(window->settings.title, "Vorn 社区论坛");
    EXPECT_EQ(window->settings.user_agent, f.config->BROWSER_USER_AGENT());
    using Call = testing::FakeAppHandle::FunctionCall;
    auto expected = Call { std::string(LOGIN_FORM_FUNCTION),
        { { "action", "https://forum.vorn.example/plugin.php?id=quil_core_api:tamel_login_to_bbs" }, { "uid", "42" }, { "auth", "a'b\"c\\</script>" } } };
    EXPECT_EQ(f.app->function_calls("forum"), (std::vector<Call> { expected }));
    // A new window is not focused; a reused one is, after the post.
    expect_null(f.call(open_forum_with_login_command, { "42", "x" }));
    EXPECT_EQ(f.app->operations(),
        (std::vector<std::string> { "create forum about:blank", "call forum", "call forum", "focus forum" }));
}

// A normal forum window is already open, so the form is posted into its page and no blank window
// is made. Empty credentials are passed on without a check.
TEST(OpenForumWithLogin, PostsInABrowserWindowThatHoldsTheLabel)
{
    Fixture f;
    expect_null(f.call(open_forum_window_command));
    expect_null(f.call(open_forum_with_login_command, { "", "" }));
    EXPECT_EQ(f.app->window("forum")->settings.url, "https://forum.vorn.example/");
    EXPECT_EQ(f.app->function_calls("forum").size(), 1u);
}

TEST(OpenForumWithLogin, ADeliveryFailureRejectsWithoutFocusing)
{
    Fixture f;
    f.app->fail_next("call", "not delivered");
    expect_error(f.call(open_forum_with_login_command, { "1", "a" }), "not delivered");
    EXPECT_TRUE(f.app->window("forum")); // the new window stays open
    // The window exists now, so this call takes the reuse path, where a failed post must return
    // before the focus.
    f.app->fail_next("call", "not delivered");
    expect_error(f.call(open_forum_with_login_command, { "1", "a" }), "not delivered");
    f.app->fail_next("focus", "no focus");
    expect_error(f.call(open_forum_with_login_command, { "1", "a" }), "no focus");
    // Failed operations are not recorded. The single "call forum" comes from the third command,
    // whose post worked and whose focus failed.
    EXPECT_EQ(f.app->operations(), (std::vector<std::string> { "create forum about:blank", "call forum" }));
}

TEST(ForumCommands, AllRejectWhileTheForumWindowIsClosed)
{
    Fixture f;
    // The text is no URL either, so this message shows that the window is checked first.
    expect_error(f.call(forum_navigate_command, { "not a url" }), "论坛窗口未打开");
    expect_error(f.call(forum_reload_command), "论坛窗口未打开");
    expect_error(f.call(forum_go_back_command), "论坛窗口未打开");
    expect_error(f.call(forum_go_forward_command), "论坛窗口未打开");
    expect_error(f.call(forum_get_url_command), "论坛窗口未打开");
    // Only `forum` counts.
    expect_null(f.call(open_url_in_browser_window_command, { "docs", FORUM, "Docs" }));
    // An open "docs" window does not help, although it shows the forum's address.
    expect_error(f.call(forum_reload_command), "论坛窗口未打开");
}

TEST(ForumCommands, SteerTheForumWindow)
{
    Fixture f;
    expect_null(f.call(open_forum_with_login_command, { "1", "a" }));
    EXPECT_EQ(f.call(forum_get_url_command).value(), "about:blank");
    // With the window open the URL check is reached, and its failure leaves the blank page in
    // place.
    expect_error(f.call(forum_navigate_command, { "relative/path" }), "relative URL without a base");
    EXPECT_EQ(f.app->window("forum")->url, "about:blank");
    expect_null(f.call(forum_navigate_command, { "HTTPS://forum.vorn.example" }));
    EXPECT_EQ(f.call(forum_get_url_command).value(), "https://forum.vorn.example/");
    expect_null(f.call(forum_reload_command));
    expect_null(f.call(forum_go_back_command));
    expect_null(f.call(forum_go_forward_command));
    // The one function call is the login form; reload, back and forward go through evaluate_script
    // instead.
    EXPECT_EQ(f.app->function_calls("forum").size(), 1u);
    auto scripts = f.app->scripts("forum");
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0], "window.location.reload()");
    EXPECT_EQ(scripts[1], "window.history.back()");
    EXPECT_EQ(scripts[2], "window.history.forward()");
    EXPECT_EQ(f.app->calls_off_main(), 0);
}

// The window is open here, so the errors come from the shell calls themselves. Each injected
// failure must reach the caller with its text unchanged.
TEST(ForumCommands, PassOnTheShellsErrors)
{
    Fixture f;
    expect_null(f.call(open_forum_window_command));
    f.app->fail_next("navigate", "nav failed");
    expect_error(f.call(forum_navigate_command, { FORUM }), "nav failed");
    f.app->fail_next("evaluate", "eval failed");
    expect_error(f.call(forum_reload_command), "eval failed");
    // Covers the one command that answers with a value: the error must come back instead of a URL.
    f.app->fail_next("url", "no url");
    expect_error(f.call(forum_get_url_command), "no url");
}

}
}
