#include "browser/window_url_guard.hpp"

#include <gtest/gtest.h>

namespace vorn::browser {
namespace {

TEST(WindowUrlGuard, AllowsTheForumAndTheSiteOnly)
{
    WindowUrlGuard guard("https://forum.vorn.example", "https://servers.vorn.example");
    struct Case {
        char const* url;
        bool allowed;
    };
    constexpr Case CASES[] = {
        { "https://forum.vorn.example/", true },
        { "http://forum.vorn.example/", true },
        { "https://forum.vorn.example:8443/thread?id=1#post", true },
        { "http://FORUM.Vorn.Example/plugin.php?id=quil_core_api:tamel_sign", true },
        { "https://servers.vorn.example/api/servers", true },
        { "http://servers.vorn.example:8080", true },
        { "about:blank", true },
        { "about:srcdoc", true },
        { "ABOUT:blank", true },
        // A host that only begins with the forum's, or names it somewhere else.
        { "https://forum.vorn.example.evil.test/", false },
        { "https://forum.vorn.examplex/", false },
        { "https://xforum.vorn.example/", false },
        { "https://sub.forum.vorn.example/", false },
        { "https://evil.test/?next=https://forum.vorn.example/", false },
        { "https://evil.test/forum.vorn.example", false },
        { "https://forum.vorn.example%2eevil.test/", false },
        { "https://forum.vorn.example./", false },
        // User info: the forum's name in front of another host, or any user on the forum itself.
        { "https://forum.vorn.example@evil.test/", false },
        { "https://forum.vorn.example:443@evil.test/", false },
        { "https://user@forum.vorn.example/", false },
        { "https://:secret@forum.vorn.example/", false },
        { "https://evil.test\\@forum.vorn.example/", false },
        // Other schemes, even on the forum's host.
        { "ftp://forum.vorn.example/", false },
        { "ws://forum.vorn.example/", false },
        { "file:///etc/passwd", false },
        { "mailto:admin@forum.vorn.example", false },
        { "steam://connect/127.0.0.1:27015", false },
        { "javascript:alert(1)", false },
        { "data:text/html,<p>x</p>", false },
        { "vorn://app/index.html", false },
        { "blob:https://forum.vorn.example/uuid", false },
        // Nothing that fails to parse gets through.
        { "", false },
        { "/relative", false },
        { "https://", false },
        { "https://forum.vorn.example:99999/", false },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(guard.is_allowed_window_url(c.url), c.allowed);
    }
}

TEST(CanOpenAsTab, HttpAndHttpsPagesOfAnyHost)
{
    struct Case {
        char const* url;
        bool tab;
    };
    constexpr Case CASES[] = {
        { "https://forum.vorn.example/", true },
        { "http://evil.test:8080/x?y#z", true },
        { "HTTPS://user:pass@evil.test/", true },
        { "about:blank", false },
        { "ABOUT:srcdoc", false },
        { "about:", false },
        { "javascript:alert(document.cookie)", false },
        { "JAVASCRIPT:alert(1)", false },
        { "\tjava\nscript:alert(1)", false },
        { "data:text/html,<script>alert(1)</script>", false },
        { "blob:https://forum.vorn.example/0d1e", false },
        { "file:///etc/passwd", false },
        { "vbscript:msgbox(1)", false },
        { "mailto:a@example.org", false },
        { "steam://connect/1", false },
        { "vorn://app/index.html", false },
        { "ws://forum.vorn.example/", false },
        { "", false },
        { "/relative", false },
        { "https://", false },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(can_open_as_tab(c.url), c.tab);
    }
}

TEST(WindowUrlGuard, LoopbackAddressesCompareAsHosts)
{
    // The test build's forum and site share 127.0.0.1 on two ports.
    WindowUrlGuard guard("http://127.0.0.1:18481", "http://127.0.0.1:18480");
    EXPECT_TRUE(guard.is_allowed_window_url("http://127.0.0.1:18481/"));
    EXPECT_TRUE(guard.is_allowed_window_url("http://127.0.0.1:1/"));
    EXPECT_TRUE(guard.is_allowed_window_url("http://2130706433/"));
    EXPECT_FALSE(guard.is_allowed_window_url("http://localhost:18481/"));
    EXPECT_FALSE(guard.is_allowed_window_url("http://127.0.0.2:18481/"));
    EXPECT_FALSE(guard.is_allowed_window_url("http://[::1]:18481/"));
}

TEST(WindowUrlGuard, UnparsableRootsAllowNothingButAboutPages)
{
    WindowUrlGuard guard("", "not a url");
    EXPECT_FALSE(guard.is_allowed_window_url("https://example.org/"));
    EXPECT_FALSE(guard.is_allowed_window_url("file:///"));
    EXPECT_TRUE(guard.is_allowed_window_url("about:blank"));
}

}
}
