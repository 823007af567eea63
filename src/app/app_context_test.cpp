#include "app/app_context.hpp"
#include "app/build_settings.hpp"
#include "app/placeholder_assets.hpp"
#include "app/theme_background.hpp"
#include "common/url/url.hpp"

#include <gtest/gtest.h>
#include <string>

namespace vorn::app {
namespace {

TEST(AppContext, MainWindowAndIdentity)
{
    auto context = build_app_context(make_placeholder_assets(std::string(CONTENT_SECURITY_POLICY)));
    EXPECT_EQ(context.config.identity.identifier, "com.vorn.server-browser");
    EXPECT_EQ(context.config.identity.version, "1.8.0");
    ASSERT_EQ(context.config.windows.size(), 1U);
    auto const& main = context.config.windows.front();
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.title, "Vorn Server Browser - 游戏服务器浏览器");
    EXPECT_EQ(main.inner_size.width, 1280);
    EXPECT_EQ(main.inner_size.height, 800);
    ASSERT_TRUE(main.min_inner_size);
    EXPECT_EQ(main.min_inner_size->width, 900);
    EXPECT_EQ(main.min_inner_size->height, 600);
    EXPECT_TRUE(main.centred);
    EXPECT_TRUE(main.transparent);
    // Until its page has drawn: the page's background, as its stored theme has it.
    ASSERT_TRUE(main.background);
    EXPECT_EQ(main.background->blue, DARK_PAGE_BACKGROUND.blue);
    ASSERT_TRUE(main.stored_background);
    EXPECT_EQ(main.stored_background->key, THEME_STORAGE_KEY);
    auto light = main.stored_background->colour_of(R"({"darkMode":false})");
    ASSERT_TRUE(light);
    EXPECT_EQ(light->blue, LIGHT_PAGE_BACKGROUND.blue);
    EXPECT_TRUE(main.user_agent.empty());
    EXPECT_EQ(context.default_icon.rgba.size(), 4096U);
    // Read from the one version text, never written beside it.
    EXPECT_EQ(context.package.version, parse_semantic_version(context.config.identity.version));
    EXPECT_EQ(context.package.version.major, 1);
    EXPECT_EQ(context.package.version.minor, 8);
    EXPECT_EQ(context.package.version.patch, 0);
    EXPECT_EQ(context.package.name, "Vorn Server Browser");
}

TEST(AppContext, StartsAtThePageShellWithTheBridge)
{
    auto context = build_app_context(make_placeholder_assets(std::string(CONTENT_SECURITY_POLICY)));
    auto const& main = context.config.windows.front();
    EXPECT_EQ(main.url, "index.html");
    EXPECT_TRUE(main.has_bridge);
    EXPECT_EQ(main.handlers, nullptr);
    EXPECT_EQ(context.config.identity.product_name, "Vorn Server Browser");
    EXPECT_EQ(context.config.identity.executable_name, "vorn-server-browser");
    ASSERT_NE(context.permissions, nullptr);
    ASSERT_NE(context.assets, nullptr);
}

// The context's texts are the ones the shell applies, written out here once more on purpose.
TEST(AppContext, PolicyAndOpenRuleAreExact)
{
    auto context = build_app_context(make_placeholder_assets(std::string(CONTENT_SECURITY_POLICY)));
    EXPECT_EQ(CONTENT_SECURITY_POLICY,
        "default-src 'self'; connect-src 'self' http://* https://*; img-src 'self' data: http://* https://*; "
        "style-src 'self' 'unsafe-inline'; frame-src http://* https://*");
    // A build against a loopback site on a port of its own admits that origin as well.
    EXPECT_EQ(context.config.security_policy, program_security_policy());
    EXPECT_EQ(context.config.shell_open_rule, R"(((mailto:\w+)|(tel:\w+)|(https?://\w+)|(steam(china)?://\w+)).+)");
    EXPECT_EQ(context.config.packaging_icons,
        (std::vector<std::string> { "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico" }));
    // The page is served only under the policy that names no script of its own.
    EXPECT_EQ(context.config.security_policy.find("script-src"), std::string::npos);
}

// A check-in that falls back to the page's own fetch must reach a forum on a port of its own too.
TEST(AppContext, PolicyAdmitsTheSiteAndTheForumOnPortsOfTheirOwn)
{
    auto policy = program_security_policy();
    auto count = [&](std::string const& origin) {
        std::size_t found = 0;
        for (auto at = policy.find(origin); at != std::string::npos; at = policy.find(origin, at + 1))
            ++found;
        return found;
    };
    for (std::string_view address : { std::string_view(SITE_URL), std::string_view(FORUM_URL) }) {
        SCOPED_TRACE(address);
        auto parsed = url::parse_url(address);
        ASSERT_TRUE(parsed && parsed->host);
        auto origin = " " + parsed->scheme + "://" + *parsed->host;
        if (parsed->port)
            EXPECT_EQ(count(origin + ":" + std::to_string(*parsed->port)), 2U) << policy;
        else
            EXPECT_EQ(count(origin), 0U) << policy;
    }
}

}
}
