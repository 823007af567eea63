/*
 * Checks which variable decides the data folder by feeding the resolver a fixed map in place of
 * the real environment, so the outcome does not depend on the machine. The webview folder is
 * checked through the same lookup.
 */
#include "common/app_dirs.hpp"

#include <gtest/gtest.h>
#include <map>

namespace vorn {
namespace {

EnvLookup env_of(std::map<std::string, std::string> values)
{
    // The lookup owns its map, so it stays valid after the argument of env_of is gone.
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto it = values.find(std::string(name));
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

TEST(AppDirs, Resolution)
{
    struct Case {
        std::map<std::string, std::string> env;
        char const* expected;
    };
    // An empty and a relative XDG_DATA_HOME must both end in the HOME folder, exactly as if the
    // variable were unset.
    Case const cases[] = {
        { { { "XDG_DATA_HOME", "/x/data" }, { "HOME", "/home/u" } }, "/x/data/com.vorn.server-browser" },
        { { { "HOME", "/home/u" } }, "/home/u/.local/share/com.vorn.server-browser" },
        { { { "XDG_DATA_HOME", "" }, { "HOME", "/home/u" } }, "/home/u/.local/share/com.vorn.server-browser" },
        { { { "XDG_DATA_HOME", "relative/dir" }, { "HOME", "/home/u" } }, "/home/u/.local/share/com.vorn.server-browser" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.expected);
        auto dir = resolve_app_data_dir("com.vorn.server-browser", env_of(c.env));
        ASSERT_TRUE(dir);
        EXPECT_EQ(dir->string(), c.expected);
    }
}

TEST(AppDirs, UnknownPathWhenNoHome)
{
    auto dir = resolve_app_data_dir("com.vorn.server-browser", env_of({}));
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.error().message, "unknown path");
    auto webview = resolve_webview_data_dir("com.vorn.server-browser", env_of({ { "HOME", "/h" } }));
    ASSERT_TRUE(webview);
    EXPECT_EQ(webview->string(), "/h/.local/share/com.vorn.server-browser/webview");
}

}
}
