#include "shell/navigation_policy.hpp"

#include <gtest/gtest.h>

namespace vorn::shell {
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

}
}
