/*
 * Holds the encoder and both decoders against fixed texts and against each other. The strict
 * decoder must accept just the encoder's form and name the fault otherwise, while the lenient one
 * also takes white space and inexact padding.
 */
#include "common/base64.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    // Each char is converted to its unsigned value, so "\xFB" becomes 251 even where char is
    // signed.
    return { text.begin(), text.end() };
}

TEST(Base64, StandardVectorsBothWays)
{
    struct Case {
        std::string_view plain;
        std::string_view encoded;
    };
    // The last case splits into the 6-bit values 62, 63, 62, 63 and so reaches both symbols that
    // are not letters or digits.
    Case const cases[] = {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" }, { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" }, { "\xFB\xFF\xBF", "+/+/" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.encoded));
        EXPECT_EQ(encode_base64(bytes_of(c.plain)), c.encoded);
        auto decoded = decode_base64_strict(c.encoded);
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(*decoded, bytes_of(c.plain));
    }
}

TEST(Base64, StrictDecodingRefusesEveryOtherForm)
{
    struct Case {
        std::string_view text;
        std::string_view says;
    };
    // Length is checked first: nine characters fail on it whatever they hold, while a line break
    // within eight is reported as a symbol. In "Zh==" the h is 33, whose low four bits are 1
    // instead of 0.
    Case const cases[] = {
        { "Zm9vYg==\n", "length" },
        { "Zm9vYg", "length" },
        { "Zm9vYg=", "length" },
        { "Zm9vYmE", "length" },
        { "Zm9v\nYmFy", "length" },
        { "Zm9vYmF\n", "invalid symbol 0x0a at offset 7" },
        { " Zm9vYmE", "invalid symbol 0x20 at offset 0" },
        { "Zm9v-_==", "invalid symbol 0x2d at offset 4" },
        { "Zg==Zg==", "invalid padding" },
        { "Z===", "invalid padding" },
        { "====", "invalid padding" },
        { "Zh==", "invalid last symbol" },
        { "Zm9=", "invalid last symbol" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        auto decoded = decode_base64_strict(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_NE(decoded.error().message.find(c.says), std::string::npos) << decoded.error().message;
    }
}

TEST(Base64, LongInputRoundTrips)
{
    // One full encoder chunk plus 7 bytes, so the text is joined from two parts and padding may
    // appear only after the second.
    std::vector<std::uint8_t> bytes(3 * (1U << 20) + 7);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    auto text = encode_base64(bytes);
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    auto decoded = decode_base64_strict(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytes);
}

TEST(Base64, LenientRoundTripsEveryByteAtEveryTailLength)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // These lengths leave 0, 1 and 2 bytes over a multiple of 3, which gives no, two and one "=".
    for (std::size_t length : { 0u, 1u, 2u, 3u, 4u, 255u, 256u }) {
        SCOPED_TRACE(length);
        auto slice = bytes.substr(0, length);
        auto decoded = decode_base64_lenient(encode_base64(slice));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, slice);
    }
}

TEST(Base64, LenientTakesWhiteSpaceAndMissingPaddingOnly)
{
    EXPECT_EQ(encode_base64("Man"), "TWFu");
    EXPECT_EQ(encode_base64("Ma"), "TWE=");
    struct Case {
        std::string_view text;
        std::string_view bytes;
    };
    // The number of "=" need not match what is missing: "TW=" gets its own padding anew, and
    // "TWFu==" needs none.
    Case const taken[] = {
        { "TW E=\n", "Ma" }, { "TWE", "Ma" }, { "TW", "M" }, { "TW=", "M" }, { "TWFu==", "Man" }, { "", "" }, { " \r\n\t\f", "" },
        { "TWF", "Ma" }, // spare bits are dropped, not checked
    };
    for (auto const& c : taken) {
        SCOPED_TRACE(std::string(c.text));
        auto decoded = decode_base64_lenient(c.text);
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(*decoded, c.bytes);
    }
    // "TWFuT" leaves a lone symbol, "TW=E" goes on after padding, and a vertical tab is not among
    // the skipped white space.
    for (char const* bad : { "T", "TW=E", "TWE*", "TWFuT", "TW===", "TWE-", "TW\vE" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(decode_base64_lenient(bad));
    }
}

}
}
