/*
 * Compares trimmed texts with a table of expected results and checks the reported position of the
 * first fault in broken UTF-8.
 */
#include "accounts/utf8_text.hpp"

#include <gtest/gtest.h>

namespace vorn::accounts {
namespace {

TEST(AccountsUtf8, TrimsUnicodeWhiteSpaceAtBothEndsOnly)
{
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    // White space inside a text stays, and a text of nothing else becomes empty. U+200B lacks the
    // White_Space property, so it is kept.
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

TEST(AccountsUtf8, FindsTheFirstFaultyByte)
{
    EXPECT_FALSE(utf8_fault("plain ascii"));
    EXPECT_FALSE(utf8_fault("凭据 \u3000 \U0001F600"));
    // Two good bytes lead each text, so the fault starts at byte 2: an impossible byte, an
    // overlong form, a surrogate, a cut sequence and a value above U+10FFFF.
    for (std::string_view bad : { std::string_view("ab\xFF"), std::string_view("ab\xC0\x80"), std::string_view("ab\xED\xA0\x80"),
             std::string_view("ab\xE6\x8D"), std::string_view("ab\xF4\x90\x80\x80") }) {
        auto fault = utf8_fault(bad);
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find("byte 2"), std::string::npos) << *fault;
    }
}

}
}
