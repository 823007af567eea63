#include "common/utf8.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct LossyCase {
    const char* what;
    std::string_view bytes;
    std::string_view text;
};

// Expected texts follow the maximal-subpart rule (Unicode, Table 3-8), which is also what
// browsers' TextDecoder produces.
constexpr LossyCase LOSSY_CASES[] = {
    { "ASCII stays", "de_dust2", "de_dust2" },
    { "two-byte letter", "caf\xC3\xA9", "caf\xC3\xA9" },
    { "four-byte emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80" },
    { "lone continuation byte", "a\x80" "b", "a\xEF\xBF\xBD" "b" },
    { "byte FF", "\xFF", "\xEF\xBF\xBD" },
    { "lead byte at the end", "ab\xC3", "ab\xEF\xBF\xBD" },
    { "three-byte sequence cut short is one replacement", "\xE2\x82" "x", "\xEF\xBF\xBDx" },
    { "four-byte sequence cut short is one replacement", "\xF0\x9F\x98", "\xEF\xBF\xBD" },
    { "overlong slash: two replacements", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD" },
    { "overlong three-byte form", "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
    { "surrogate half", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
    { "above U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
    { "largest code point stays", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF" },
    { "lead followed by a new lead", "\xC3\xC3\xA9", "\xEF\xBF\xBD\xC3\xA9" },
};

TEST(Utf8, ReplacesEachMaximalInvalidSubpart)
{
    for (const auto& c : LOSSY_CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(to_valid_utf8(c.bytes), c.text);
        EXPECT_EQ(encode_utf8(decode_utf8(c.bytes)), c.text);
    }
}

TEST(Utf8, ValidityAndLossyDecoding)
{
    struct Case {
        std::string_view bytes;
        bool valid;
        std::string_view lossy;
    };
    using namespace std::string_view_literals;
    Case const cases[] = {
        { "plain"sv, true, "plain"sv },
        { "caf\xC3\xA9"sv, true, "caf\xC3\xA9"sv },
        { "\xF0\x9F\x8E\xAE"sv, true, "\xF0\x9F\x8E\xAE"sv },
        { "caf\xC3"sv, false, "caf\xEF\xBF\xBD"sv },                      // cut short
        { "\xC0\xAF"sv, false, "\xEF\xBF\xBD\xEF\xBF\xBD"sv },            // overlong
        { "\xED\xA0\x80"sv, false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv }, // surrogate
        { "\xF4\x90\x80\x80"sv, false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv }, // above U+10FFFF
        { "\xE2\x82x"sv, false, "\xEF\xBF\xBDx"sv },                       // one replacement per maximal subpart
        { "\xFF"sv, false, "\xEF\xBF\xBD"sv },
        { "a\0b"sv, true, "a\0b"sv },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
        EXPECT_EQ(to_valid_utf8(c.bytes), c.lossy);
    }
    EXPECT_EQ(first_invalid_utf8("ab\xC3(x"), std::optional<std::size_t>(2));
}

TEST(Utf8, DecodesCodePointsAndReplacesAsTheEncodingStandard)
{
    struct Case {
        char const* bytes;
        std::u32string points;
    };
    Case const cases[] = {
        { "abc", U"abc" },
        { "caf\xc3\xa9", U"caf\u00e9" },
        { "\xf0\x9f\x98\x80", U"\U0001F600" },
        { "\xff", U"\ufffd" },
        { "\xc3", U"\ufffd" },
        { "\xe2\x82", U"\ufffd" },
        { "\xe2\x82x", U"\ufffdx" },
        { "\xed\xa0\x80", U"\ufffd\ufffd\ufffd" }, // a surrogate is no scalar value
        { "\xc0\xaf", U"\ufffd\ufffd" },
        { "\xf4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decode_utf8(c.bytes), c.points);
    }
}

TEST(Utf8, EncodesCodePointsOfEveryLength)
{
    EXPECT_EQ(encode_utf8(U"a\u00e9\u20ac\U0001F600"), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}

TEST(Utf8, TrimsUnicodeWhiteSpaceAtBothEndsOnly)
{
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    Case const cases[] = {
        { "abc", "abc" },
        { "  abc \r\n", "abc" },
        { "\t\v\fabc", "abc" },
        { "\u3000abc\u00A0\u2029", "abc" },
        { "\u0085a b\u202F", "a b" },
        { " \n ", "" },
        { "", "" },
        // U+FEFF is no white space, so a byte-order mark stays.
        { "\xEF\xBB\xBF" "abc ", "\xEF\xBB\xBF" "abc" },
        { "\u200Babc", "\u200Babc" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(trim_white_space(c.text), c.trimmed);
    }
}

TEST(Utf8, FindsTheFirstFaultyByte)
{
    EXPECT_FALSE(utf8_fault("plain ascii"));
    EXPECT_FALSE(utf8_fault("凭据 \u3000 \U0001F600"));
    for (std::string_view bad : { std::string_view("ab\xFF"), std::string_view("ab\xC0\x80"), std::string_view("ab\xED\xA0\x80"),
             std::string_view("ab\xE6\x8D"), std::string_view("ab\xF4\x90\x80\x80") }) {
        auto fault = utf8_fault(bad);
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find("byte 2"), std::string::npos) << *fault;
    }
}

}
}
