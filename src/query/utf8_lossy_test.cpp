/*
 * Runs decode_utf8_lossy over a table of inputs, comparing whole output strings so that the number
 * of replacement characters counts as well as their place. Valid text must come back unchanged.
 */
#include "query/utf8_lossy.hpp"
#include "test_bytes.hpp"

#include <gtest/gtest.h>

namespace vorn::query {
namespace {

// Both views are built from literals and end at the first zero byte, so a row cannot hold an
// embedded NUL. For E0 80 AF, the 80 is below the A0 that E0 requires, so E0 is replaced alone; 80
// and AF cannot start a sequence either, giving three replacements.
struct Case {
    const char* what;
    std::string_view bytes;
    std::string_view text;
};

// Expected texts follow the maximal-subpart rule (Unicode, Table 3-8), which is also what
// browsers' TextDecoder produces.
constexpr Case CASES[] = {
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

TEST(DecodeUtf8Lossy, ReplacesEachMaximalInvalidSubpart)
{
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode_utf8_lossy(text_bytes(c.bytes)), c.text);
    }
}

}
}
