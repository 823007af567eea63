/*
 * Tests the permission check against two kinds of table: the program's own, whose counts and
 * groups are pinned here, and a small one built in the test, with another origin and other window
 * patterns. A call to check answers either nothing, for a refusal, or a list of scopes, which may
 * be empty; the tests keep these two apart. Calls that leave out the origin use the default one
 * from the header.
 */
#include "permissions/command_permission_table.hpp"

#include "permissions/http_fetch_scope.hpp"

#include <gtest/gtest.h>
#include <map>

namespace vorn::permissions {
namespace {

constexpr std::string_view k_page = "vorn://app/index.html";
constexpr std::string_view k_forum_page = "https://forum.vorn.example/forum.php";

// Walks all keys once and gathers two summaries, the number of keys in each group and the keys
// with two grants, to compare them as a whole afterwards. A key added to or dropped from the
// program's table has to be matched here.
TEST(CommandPermissionTable, HoldsTheProgramsGrantsAsData)
{
    auto const& table = program_permission_table();
    EXPECT_EQ(table.key_count(), 117U);
    // Five of the 117 keys have a second grant: 117 + 5 = 122.
    EXPECT_EQ(table.grant_count(), 122U);

    std::map<std::string, std::size_t> per_group;
    std::vector<std::string> doubled;
    for (auto const& key : table.keys()) {
        ASSERT_TRUE(key.starts_with("plugin:")) << key;
        auto bar = key.find('|');
        ASSERT_NE(bar, std::string::npos) << key;
        // Cuts out the text between the seven characters of "plugin:" and the bar: in
        // "plugin:http|fetch" the bar is at 11, so four characters from 7 on give "http".
        ++per_group[key.substr(7, bar - 7)];
        auto grants = table.grants_of(key);
        if (grants.size() == 2)
            doubled.push_back(key);
        for (auto const& grant : grants) {
            SCOPED_TRACE(key);
            EXPECT_EQ(grant.windows, (std::vector<std::string> { "main", "forum" }));
            EXPECT_TRUE(grant.webviews.empty());
            EXPECT_EQ(grant.pages, PageKind::Local);
            // Compared by address: only the last grant of the fetch key may carry a scope, and the
            // one before it must have none.
            EXPECT_EQ(grant.scope.has_value(), key == "plugin:http|fetch" && &grant == &grants.back());
        }
    }
    EXPECT_EQ(per_group,
        (std::map<std::string, std::size_t> { { "app", 7 }, { "dialog", 5 }, { "event", 4 }, { "http", 5 }, { "image", 5 },
            { "menu", 22 }, { "notification", 16 }, { "path", 8 }, { "process", 2 }, { "resources", 1 }, { "opener", 1 },
            { "tray", 11 }, { "webview", 4 }, { "window", 26 } }));
    // In sorted order, because keys() walks a std::map.
    EXPECT_EQ(doubled,
        (std::vector<std::string> { "plugin:dialog|save", "plugin:http|fetch", "plugin:notification|is_permission_granted",
            "plugin:notification|notify", "plugin:notification|request_permission" }));
    EXPECT_EQ(table.grants_of("plugin:http|fetch").back().scope, HTTP_FETCH_SCOPE_ID);
}

TEST(CommandPermissionTable, AdmitsOnlyTheListedWindowsShowingTheEmbeddedPage)
{
    struct Case {
        std::string_view key;
        std::string_view window;
        std::string_view page;
        bool allowed;
    };
    constexpr Case cases[] = {
        { "plugin:dialog|save", "main", k_page, true },
        { "plugin:dialog|save", "forum", k_forum_page, false },
        { "plugin:dialog|save", "forum", "about:blank", false },
        // Listed in the grant; in practice the forum window never shows the embedded page.
        { "plugin:dialog|save", "forum", k_page, true },
        { "plugin:dialog|save", "steam_login", k_page, false },
        { "plugin:dialog|save", "browser_1", k_page, false },
        { "plugin:dialog|save", "", k_page, false },
        { "plugin:dialog|save", "main2", k_page, false },
        { "plugin:dialog|save", "Main", k_page, false },
        { "plugin:dialog|save", "main", "vorn://app", true },
        { "plugin:dialog|save", "main", "vorn://app/settings?tab=log#x", true },
        { "plugin:dialog|save", "main", "vorn://app?x=1", true },
        { "plugin:dialog|save", "main", "vorn://app.evil.test/index.html", false },
        { "plugin:dialog|save", "main", "vorn://appx/index.html", false },
        { "plugin:dialog|save", "main", "vorn://app@evil.test/", false },
        { "plugin:dialog|save", "main", "VORN://APP/index.html", false },
        { "plugin:dialog|save", "main", "https://servers.vorn.example/vorn://app/", false },
        { "plugin:dialog|save", "main", "", false },
        { "plugin:http|fetch", "main", k_page, true },
        { "plugin:event|listen", "main", k_page, true },
        { "plugin:event|unlisten", "main", k_page, true },
        { "plugin:notification|is_permission_granted", "main", k_page, true },
        { "plugin:notification|request_permission", "main", k_page, true },
        { "plugin:notification|notify", "main", k_page, true },
        { "plugin:opener|open_url", "main", k_page, true },
        { "plugin:process|restart", "main", k_page, true },
        { "plugin:window|internal_toggle_maximize", "main", k_page, true },
        // Never granted: changing windows or web views, running programs.
        { "plugin:window|close", "main", k_page, false },
        { "plugin:window|set_size", "main", k_page, false },
        { "plugin:window|set_title", "main", k_page, false },
        { "plugin:window|set_focus", "main", k_page, false },
        { "plugin:webview|create_webview", "main", k_page, false },
        { "plugin:shell|execute", "main", k_page, false },
        { "plugin:shell|spawn", "main", k_page, false },
        { "plugin:opener|open_path", "main", k_page, false },
        { "plugin:HTTP|fetch", "main", k_page, false },
        { "plugin:http|fetch ", "main", k_page, false },
        { "load_monitor_data", "main", k_page, false },
        { "", "main", k_page, false },
    };
    auto const& table = program_permission_table();
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::string(c.window) + " at " + std::string(c.page));
        // Only admission is compared here; the scopes have a test of their own below.
        auto result = table.check(c.key, c.window, c.page);
        EXPECT_EQ(result.has_value(), c.allowed);
    }
}

TEST(CommandPermissionTable, HandsTheServiceTheScopesOfTheAdmittingGrants)
{
    auto const& table = program_permission_table();
    EXPECT_EQ(table.check("plugin:http|fetch", "main", k_page), (std::vector<int> { HTTP_FETCH_SCOPE_ID }));
    // An empty list is still an admission: the save grants carry no scope. A refusal would be an
    // empty optional, which does not equal an empty vector.
    EXPECT_EQ(table.check("plugin:dialog|save", "main", k_page), std::vector<int> {});
    EXPECT_EQ(table.check("plugin:http|fetch_send", "main", k_page), std::vector<int> {});
}

TEST(CommandPermissionTable, TakesTheOriginAndWindowPatternsItIsGiven)
{
    CommandPermissionTable table;
    // The star stands for the rest of the label, so win-3 fits and other does not.
    table.add("plugin:x|y", Grant { { "win-*" }, {}, PageKind::Local, 7 });
    table.add("plugin:x|z", Grant { { "*" }, {}, PageKind::Remote, std::nullopt });
    EXPECT_TRUE(table.check("plugin:x|y", "win-3", "app://local/", "app://local"));
    EXPECT_FALSE(table.check("plugin:x|y", "win-3", "vorn://app/", "app://local"));
    EXPECT_FALSE(table.check("plugin:x|y", "other", "app://local/", "app://local"));
    // A grant for remote pages admits remote pages only.
    EXPECT_TRUE(table.check("plugin:x|z", "any", "https://site.test/", "app://local"));
    // The pattern admits every window, so the page kind alone refuses this call.
    EXPECT_FALSE(table.check("plugin:x|z", "any", "app://local/", "app://local"));
    // An empty origin admits nothing as local.
    EXPECT_FALSE(table.check("plugin:x|y", "win-3", "", ""));
}

}
}
