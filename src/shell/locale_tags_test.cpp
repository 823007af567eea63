#include "shell/locale_tags.hpp"

#include <gtest/gtest.h>

namespace vorn::shell {
namespace {

TEST(LocaleTags, FromPosixNames)
{
    EXPECT_EQ(locale_names_to_language_tags({ "ja_JP.UTF-8", "ja_JP", "ja.UTF-8", "ja", "C" }),
        (std::vector<std::string> { "ja-JP", "ja" }));
    EXPECT_EQ(locale_names_to_language_tags({ "zh_TW.UTF-8@hant", "zh_TW", "zh", "POSIX" }),
        (std::vector<std::string> { "zh-TW", "zh" }));
    EXPECT_TRUE(locale_names_to_language_tags({ "C", "POSIX", "C.UTF-8" }).empty());
}

}
}
