#include "signin/login_window.hpp"

#include "browser/log_line.hpp"
#include "browser/test_support/fake_app_handle.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace vorn::signin {
namespace {

using testing::FakeAppHandle;

struct Fixture {
    std::shared_ptr<FakeAppHandle> app = std::make_shared<FakeAppHandle>();
    commands::CommandServices services = [] {
        commands::CommandServices s;
        s.browser = std::make_shared<browser::BrowserConfig const>(
            browser::BrowserSites { "https://forum.vorn.example", "https://servers.vorn.example" });
        return s;
    }();

    // The command on the main thread, as the dispatcher runs it.
    shell::CommandResult call(std::string login_url)
    {
        shell::CommandResult result = make_error("not run");
        app->run_on_main([&] {
            commands::WindowContext context { { services, app }, *app };
            result = open_steam_login_command({ std::move(login_url) }, context);
        });
        return result;
    }

    // The window's own navigation handler, run on the main thread as the shell runs it.
    bool navigate_window(std::string const& url)
    {
        auto handlers = app->window("steam_login")->settings.handlers;
        bool allowed = false;
        app->run_on_main([&] { allowed = handlers->allow_navigation(*app, url); });
        return allowed;
    }

    // The window's top-level document sent to a callback by `sender`, the window opened at `requested`.
    void arrive(std::string const& url, std::string sender = "https://servers.vorn.example/auth/callback?code=1",
        std::string requested = "https://servers.vorn.example/auth/steam/login?desktop=1")
    {
        auto handlers = app->window("steam_login")->settings.handlers;
        app->run_on_main([&] { handlers->on_callback(*app, { url, std::move(sender), std::move(requested) }); });
    }

    [[nodiscard]] long emitted() const
    {
        auto ops = app->operations();
        return std::count_if(ops.begin(), ops.end(), [](auto const& op) { return op.starts_with("emit"); });
    }
};

using Delays = std::vector<std::chrono::milliseconds>;

TEST(OpenSteamLogin, CreatesTheWindowThenNavigatesAndFocusesIt)
{
    Fixture f;
    ASSERT_TRUE(f.call("https://servers.vorn.example/auth/steam?next=1"));
    auto window = f.app->window("steam_login");
    ASSERT_TRUE(window);
    auto const& s = window->settings;
    EXPECT_EQ(s.url, "https://servers.vorn.example/auth/steam?next=1");
    EXPECT_EQ(s.title, "Login");
    EXPECT_EQ(s.inner_size.width, 900);
    EXPECT_EQ(s.inner_size.height, 700);
    ASSERT_TRUE(s.min_inner_size);
    EXPECT_EQ(s.min_inner_size->width, 600);
    EXPECT_EQ(s.min_inner_size->height, 500);
    EXPECT_EQ(s.user_agent, "Tamel-Desktop-Browser/1.8.0 (+https://servers.vorn.example) Chrome/120.0.0.0");
    ASSERT_TRUE(s.handlers);
    EXPECT_FALSE(s.handlers->on_page_load);
    EXPECT_FALSE(s.handlers->on_new_window);
    EXPECT_TRUE(s.handlers->allow_navigation);
    EXPECT_TRUE(s.handlers->on_callback);

    auto handler = s.handlers;
    EXPECT_EQ(f.call("/relative").error().message, "relative URL without a base");
    ASSERT_TRUE(f.call("https://github.com/login/oauth"));
    EXPECT_EQ(f.app->operations(),
        (std::vector<std::string> { "create steam_login https://servers.vorn.example/auth/steam?next=1",
            "navigate steam_login https://github.com/login/oauth", "focus steam_login" }));
    EXPECT_EQ(f.app->window("steam_login")->settings.handlers, handler);
}

TEST(OpenSteamLogin, RefusesARelativeUrlWithoutMakingAWindow)
{
    Fixture f;
    EXPECT_EQ(f.call("auth/steam").error().message, "relative URL without a base");
    EXPECT_FALSE(f.app->window("steam_login"));
    f.app->fail_next("create", "cannot create");
    EXPECT_EQ(f.call("https://servers.vorn.example/").error().message, "cannot create");
}

TEST(LoginNavigation, EmitsTheTokenAndClosesTheWindowAfterTheDelay)
{
    Fixture f;
    ASSERT_TRUE(f.call("https://servers.vorn.example/auth"));
    EXPECT_TRUE(f.navigate_window("https://steamcommunity.com/openid/login"));
    EXPECT_TRUE(f.navigate_window("about:blank"));

    ::testing::internal::CaptureStdout();
    f.arrive("tamel://auth/callback?token=s3cret&user_id=42&username=vorn&provider=steam");
    // Still open until the loop's timer fires, 300 ms on.
    EXPECT_EQ(f.app->pending_delays(), (Delays { std::chrono::milliseconds(300) }));
    EXPECT_TRUE(f.app->window("steam_login"));
    f.app->fire_delayed();
    EXPECT_FALSE(f.app->window("steam_login"));
    auto out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[Login] Token redirect intercepted: tamel://auth/callback\n[Login] Emitting login-token-ready event\n");

    auto ops = f.app->operations();
    ASSERT_EQ(ops.size(), 3u);
    // The event's payload is a JSON string whose text is the payload object.
    EXPECT_EQ(ops[1],
        "emit login-token-ready "
        R"("{\"token\":\"s3cret\",\"user\":{\"avatar_url\":\"\",\"id\":42,\"provider\":\"steam\",\"username\":\"vorn\"}}")");
    EXPECT_EQ(ops[2], "close steam_login");
}

TEST(LoginNavigation, ACallbackWithoutTokenIsRefusedAndLeavesTheWindowOpen)
{
    Fixture f;
    ASSERT_TRUE(f.call("https://servers.vorn.example/auth"));
    ::testing::internal::CaptureStdout();
    f.arrive("tamel://auth/callback");
    f.arrive("tamel://auth/callback?user_id=1#token=x");
    auto out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[Login] Token redirect intercepted: tamel://auth/callback\n[Login] Token redirect intercepted: tamel://auth/callback\n");
    EXPECT_TRUE(f.app->pending_delays().empty());
    f.app->fire_delayed();
    EXPECT_TRUE(f.app->window("steam_login"));
    EXPECT_EQ(f.app->operations().size(), 1u);
}

TEST(LoginNavigation, TwoQuickCallbacksEachEmitAndACloseThatFindsNoWindowDoesNothing)
{
    Fixture f;
    ASSERT_TRUE(f.call("https://servers.vorn.example/auth"));
    ::testing::internal::CaptureStdout();
    f.arrive("tamel://auth/callback?token=a");
    f.arrive("tamel://auth/callback?token=b");
    EXPECT_EQ(f.app->pending_delays(), (Delays { std::chrono::milliseconds(300), std::chrono::milliseconds(300) }));
    f.app->fire_delayed();
    EXPECT_FALSE(f.app->window("steam_login"));
    (void)::testing::internal::GetCapturedStdout();
    auto ops = f.app->operations();
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](auto const& op) { return op.starts_with("emit"); }), 2);
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](auto const& op) { return op.starts_with("close"); }), 1);
}

TEST(LoginNavigation, OnlyTheSignInSiteSendsTheWindowToACallbackThatCounts)
{
    Fixture f;
    ASSERT_TRUE(f.call("https://servers.vorn.example/auth/steam/login?desktop=1"));
    std::string const forged = "tamel://auth/callback?token=ATTACKER&user_id=666";
    ::testing::internal::CaptureStdout();
    // A frame of the provider's site bounced the window through its own address, or landed it on a page of its own.
    f.arrive(forged, "https://steamcommunity.com/bounce?code=s3cret");
    f.arrive(forged, "https://servers.vorn.example.evil/page");
    // A sibling of the site's host, and the site's host in the clear.
    f.arrive(forged, "https://forum.vorn.example/thread/1");
    f.arrive(forged, "http://servers.vorn.example/signed-in");
    f.arrive(forged, "");
    // The window was last opened at the provider: the site is that host's now.
    f.arrive(forged, "https://servers.vorn.example/auth/callback", "https://steamcommunity.com/openid");
    auto out = ::testing::internal::GetCapturedStdout();
    std::string const intercepted = "[Login] Token redirect intercepted: tamel://auth/callback\n";
    std::string const refused = "[Login] Callback refused: sent from ";
    EXPECT_EQ(out,
        intercepted + refused + "steamcommunity.com, not from the sign-in's site servers.vorn.example\n" + intercepted + refused
            + "servers.vorn.example.evil, not from the sign-in's site servers.vorn.example\n" + intercepted + refused
            + "forum.vorn.example, not from the sign-in's site servers.vorn.example\n" + intercepted + refused
            + "http://servers.vorn.example, not from the sign-in's site https://servers.vorn.example\n" + intercepted + refused
            + "no web page, not from the sign-in's site servers.vorn.example\n" + intercepted + refused
            + "servers.vorn.example, not from the sign-in's site steamcommunity.com\n");
    EXPECT_EQ(f.emitted(), 0);
    EXPECT_TRUE(f.app->pending_delays().empty());

    // A navigation that reached the handler before the engine's load has no sender and is refused.
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(f.navigate_window(forged));
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_EQ(f.emitted(), 0);

    // The site's own host, on any port.
    ::testing::internal::CaptureStdout();
    f.arrive(forged, "https://servers.vorn.example:8443/signed-in");
    f.arrive(forged, "https://servers.vorn.example/auth/callback?code=1");
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(f.emitted(), 2);
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
}

TEST(CloseLoginWindowLater, OutlivedApplicationIsNoFault)
{
    std::weak_ptr<shell::AppHandle> gone;
    {
        auto app = std::make_shared<FakeAppHandle>();
        gone = app;
    }
    close_login_window_later(gone, std::chrono::milliseconds(0));
}

TEST(CloseLoginWindowLater, PostsTheCloseWithItsDelay)
{
    Fixture f;
    ASSERT_TRUE(f.call("https://servers.vorn.example/auth"));
    close_login_window_later(f.app, std::chrono::milliseconds(50));
    EXPECT_EQ(f.app->pending_delays(), (Delays { std::chrono::milliseconds(50) }));
    f.app->fire_delayed();
    EXPECT_EQ(f.app->operations().back(), "close steam_login");
}

TEST(LoginNavigation, AHugeCallbackIsCutInTheLine)
{
    Fixture f;
    ASSERT_TRUE(f.call("https://servers.vorn.example/auth"));
    std::string const path = "tamel://auth/callback/" + std::string(1U << 20, 'p');
    ::testing::internal::CaptureStdout();
    f.arrive(path + "?user_id=1");
    auto out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
        "[Login] Token redirect intercepted: " + path.substr(0, browser::LOGGED_URL_LIMIT) + "\u2026[cut, " + std::to_string(path.size())
            + " bytes in all]\n");
}

}
}
