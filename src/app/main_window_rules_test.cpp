#include "app/main_window_rules.hpp"

#include "app/app_context.hpp"
#include "browser/test_support/fake_app_handle.hpp"

#include <gtest/gtest.h>

namespace vorn::app {
namespace {

TEST(NavigationPolicy, MainWindowStaysOnTheEmbeddedPage)
{
    struct Case {
        char const* url;
        NavigationDecision off;
        NavigationDecision on;
    };
    using D = NavigationDecision;
    Case const cases[] = {
        { "vorn://app/index.html", D::Allow, D::Allow },
        { "vorn://app", D::Allow, D::Allow },
        { "vorn://application/", D::Block, D::Block },
        { "about:blank", D::Allow, D::Allow },
        { "https://example.org/", D::OpenExternally, D::OpenExternally },
        { "http://127.0.0.1:8080/page", D::OpenExternally, D::Allow },
        { "http://localhost:8080/page", D::OpenExternally, D::Allow },
        { "http://LOCALHOST/", D::OpenExternally, D::Allow },
        // Loopback only by its parsed host, never by how the text begins.
        { "http://127.0.0.1@example.invalid/", D::OpenExternally, D::OpenExternally },
        { "http://localhost.invalid/", D::OpenExternally, D::OpenExternally },
        { "http://127.0.0.1.example.invalid/", D::OpenExternally, D::OpenExternally },
        { "http://127.0.0.10/", D::OpenExternally, D::OpenExternally },
        { "http://localhost:8080@example.invalid/", D::OpenExternally, D::OpenExternally },
        { "https://127.0.0.1/", D::OpenExternally, D::OpenExternally },
        { "http://127.0.0.1:99999/", D::OpenExternally, D::OpenExternally },
        { "steam://connect/1.2.3.4:27015", D::OpenExternally, D::OpenExternally },
        { "steamchina://rungame/730/76561202255233023/+connect%201.2.3.4:27015", D::OpenExternally, D::OpenExternally },
        { "mailto:a@b.example", D::OpenExternally, D::OpenExternally },
        { "file:///etc/passwd", D::Block, D::Block },
        { "javascript:alert(1)", D::Block, D::Block },
        { "steam://", D::Block, D::Block },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(decide_main_navigation(c.url, AutomationMode::Off), c.off);
        EXPECT_EQ(decide_main_navigation(c.url, AutomationMode::On), c.on);
    }
}

TEST(NavigationPolicy, NewWindowsNeverOpenInTheApp)
{
    EXPECT_EQ(decide_main_new_window("https://example.org/"), NavigationDecision::OpenExternally);
    EXPECT_EQ(decide_main_new_window("vorn://app/index.html"), NavigationDecision::Block);
    EXPECT_EQ(decide_main_new_window("file:///tmp/x"), NavigationDecision::Block);
}
// Only links the rules keep inside the app are let through; nothing here reaches the system's handler.
TEST(MainWindowHandlers, LetThroughOnlyWhatTheRulesAllow)
{
    testing::FakeAppHandle windows;
    for (auto automation : { AutomationMode::Off, AutomationMode::On }) {
        auto handlers = make_main_window_handlers(automation);
        ASSERT_TRUE(handlers->allow_navigation && handlers->on_new_window);
        EXPECT_FALSE(handlers->on_page_load);
        EXPECT_TRUE(handlers->allow_navigation(windows, "vorn://app/index.html"));
        EXPECT_TRUE(handlers->allow_navigation(windows, "about:blank"));
        EXPECT_FALSE(handlers->allow_navigation(windows, "javascript:alert(1)"));
        EXPECT_FALSE(handlers->allow_navigation(windows, "file:///etc/passwd"));
        if (automation == AutomationMode::On) {
            EXPECT_TRUE(handlers->allow_navigation(windows, "http://127.0.0.1:5/"));
        }
        handlers->on_new_window(windows, "vorn://app/index.html");
    }
    EXPECT_TRUE(windows.operations().empty());
}

TEST(MainWindowHandlers, TheMainWindowAloneCarriesThem)
{
    auto context = build_app_context(nullptr);
    shell::WindowSettings other;
    other.label = "other";
    context.config.windows.push_back(other);
    auto config = shell_config_from(context, "/tmp/unused", false);
    ASSERT_EQ(config.windows.size(), 2u);
    EXPECT_EQ(config.windows[0].label, "main");
    ASSERT_TRUE(config.windows[0].handlers);
    EXPECT_TRUE(config.windows[0].handlers->allow_navigation);
    EXPECT_FALSE(config.windows[1].handlers);
}

}
}
