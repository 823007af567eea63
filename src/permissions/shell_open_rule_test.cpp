/*
 * Pins down which texts check_shell_open admits, the exact wording of its refusal, and that texts
 * of a megabyte and more still get an answer.
 */
#include "permissions/shell_open_rule.hpp"

#include <gtest/gtest.h>

namespace vorn::permissions {
namespace {

using namespace std::string_view_literals;

TEST(ShellOpenRule, AdmitsTheSchemesOfTheRuleWithAWordAndMore)
{
    struct Case {
        std::string_view text;
        bool admitted;
    };
    const Case cases[] = {
        { "steam://rungame/730/76561202255233023/+connect 1.2.3.4:27015", true },
        { "steam://connect/1.2.3.4:27015", true },
        { "steamchina://rungame/730/76561202255233023/+connect 1.2.3.4:27015", true },
        { "steamchina://connect/1.2.3.4:27015", true },
        { "steam://", false },
        { "steam://a", false },
        { "steam://ab", true },
        { "http://a", false },
        { "http://ab", true },
        { "https://servers.vorn.example/download", true },
        { "mailto:someone@example.com", true },
        { "mailto:", false },
        { "tel:0123456789", true },
        { "tel:+49 30 1234", false },
        // Word characters of any script.
        { "https://例子.测试/", true },
        { "http://ü1", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com/file", false },
        { "HTTPS://example.com", false },
        { " https://example.com", false },
        { "https://-x", false },
        { "steamchinax://connect/1", false },
        { "", false },
        // No line break in the tail, and "$" is the very end.
        { "https://example.com\n", false },
        { "https://ex\nample.com", false },
        { "https://ex\rample.com", false },
        { "https://ex\u2028ample.com", false },
        { "https://ex\u0085ample.com", false },
        { "https://example.com\tx", true },
        { "https://ex\0ample.com"sv, true },
        { "https://ex\xFF"
          "ample.com",
            false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(check_shell_open(c.text).has_value(), c.admitted);
    }
}

TEST(ShellOpenRule, RefusesWithTheAnchoredRule)
{
    auto refused = check_shell_open("file:///etc/passwd");
    ASSERT_FALSE(refused);
    // Spelled out instead of built from SHELL_OPEN_RULE, so that a change to the rule shows up
    // here.
    EXPECT_EQ(refused.error().message,
        R"(Scoped command argument at position 0 was found, but failed regex validation ^((mailto:\w+)|(tel:\w+)|(https?://\w+)|(steam(china)?://\w+)).+$)");
    EXPECT_EQ(refused.error().code, ErrorCode::NotAllowed);
}

TEST(ShellOpenRule, ALongTextEndsWithoutHanging)
{
    std::string word(1 << 20, 'a');
    // The tail cannot cross the newline, so no match exists; the text is refused whether the
    // search runs out or reaches the match limit.
    EXPECT_FALSE(check_shell_open("https://" + word + "\n"));
    EXPECT_FALSE(check_shell_open("https://" + word + "\nb"));
    // With 1048576 letters this is over ten times k_match_limit, yet it must pass: the limit may
    // not turn into a bound on length.
    EXPECT_TRUE(check_shell_open("https://" + word));
    EXPECT_TRUE(check_shell_open("https://" + word + "/" + word));
    // A tab is neither a word character nor a line break, so the tail has to take all of them.
    EXPECT_TRUE(check_shell_open("https://a/" + std::string(1 << 20, '\t')));
}

}
}
