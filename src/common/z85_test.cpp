/*
 * Checks the encoder against a published vector, the largest input value and a length it refuses.
 */
#include "common/z85.hpp"

#include <array>
#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Z85, ReferenceVector)
{
    // The reference vector of ZeroMQ RFC 32.
    std::array<std::uint8_t, 8> bytes { 0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B };
    EXPECT_EQ(z85_encode(bytes), std::optional<std::string>("HelloWorld"));
}

TEST(Z85, SixteenBytesGiveTwentyCharacters)
{
    std::array<std::uint8_t, 16> bytes {};
    bytes.fill(0xFF);
    auto text = z85_encode(bytes);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 20U);
    // Each group is 4294967295, whose base-85 digits 82, 23, 54, 12 and 0 pick these five
    // characters.
    EXPECT_EQ(*text, "%nSc0%nSc0%nSc0%nSc0");
}

TEST(Z85, LengthNotMultipleOfFourIsRefused)
{
    std::array<std::uint8_t, 3> bytes {};
    EXPECT_FALSE(z85_encode(bytes));
}

}
}
