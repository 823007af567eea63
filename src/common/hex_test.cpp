/*
 * Checks hex digit values and percent decoding, including malformed escapes that must come through
 * unchanged.
 */
#include "common/hex.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Hex, DigitsOfEitherCaseAndNothingElse)
{
    EXPECT_EQ(hex_value('0'), 0);
    EXPECT_EQ(hex_value('9'), 9);
    EXPECT_EQ(hex_value('a'), 10);
    EXPECT_EQ(hex_value('F'), 15);
    EXPECT_EQ(hex_value('g'), -1);
    EXPECT_EQ(hex_value('%'), -1);
}

TEST(Hex, PercentDecodeLeavesBadEscapesAsTheyAre)
{
    EXPECT_EQ(percent_decode("a%20b%2fc"), "a b/c");
    // The last "%" is at index 3 of 5 characters, so 3 + 2 fails the bound.
    EXPECT_EQ(percent_decode("%zz%4"), "%zz%4");
    EXPECT_EQ(percent_decode("%"), "%");
    EXPECT_EQ(percent_decode("%00"), std::string(1, '\0'));
}

}
}
