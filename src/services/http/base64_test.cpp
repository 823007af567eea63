/*
 * Checks the encoder and decoder against each other over all byte values, then against fixed texts
 * and input the decoder must refuse.
 */
#include "base64.hpp"

#include <gtest/gtest.h>

using namespace vorn::services::http;

TEST(Base64, RoundTripsEveryByteAtEveryTailLength)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    for (std::size_t length : { 0u, 1u, 2u, 3u, 4u, 255u, 256u }) {
        SCOPED_TRACE(length);
        auto slice = bytes.substr(0, length);
        auto decoded = base64_decode(base64_encode(slice));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, slice);
    }
}

TEST(Base64, KnownTextsAndRefusals)
{
    EXPECT_EQ(base64_encode("Man"), "TWFu");
    EXPECT_EQ(base64_encode("Ma"), "TWE=");
    EXPECT_EQ(*base64_decode("TW E=\n"), "Ma");
    EXPECT_EQ(*base64_decode("TWE"), "Ma");
    // "T" and "TWFuT" end in a lone character, "TW=E" has data after padding, and '*' is outside
    // the alphabet.
    for (char const* bad : { "T", "TW=E", "TWE*", "TWFuT" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(base64_decode(bad));
    }
}
