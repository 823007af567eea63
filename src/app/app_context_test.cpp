#include "app/app_context.hpp"
#include "app/placeholder_assets.hpp"

#include <gtest/gtest.h>

namespace vorn::app {
namespace {

TEST(AppContext, MainWindowAndIdentity)
{
    auto context = build_app_context(make_placeholder_assets(CONTENT_SECURITY_POLICY));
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
    EXPECT_TRUE(main.user_agent.empty());
    EXPECT_EQ(context.default_icon.rgba.size(), 4096U);
    EXPECT_EQ(context.package.version.major, 1);
    EXPECT_EQ(context.package.version.minor, 8);
}

}
}
