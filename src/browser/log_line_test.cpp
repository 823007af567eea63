/*
 * Pins down where logged_url cuts a long URL, and that the count in its suffix is the full length,
 * not the kept one. Both tests build the expected suffix with mark.
 */
#include "browser/log_line.hpp"

#include <gtest/gtest.h>

namespace vorn::browser {
namespace {

std::string mark(std::size_t whole) { return "\u2026[cut, " + std::to_string(whole) + " bytes in all]"; }

TEST(LoggedUrl, KeepsUpToTheLimitAndCutsBeforeACharacterBeyondIt)
{
    std::string const a(LOGGED_URL_LIMIT, 'a');
    struct Case {
        char const* what;
        std::string url;
        std::string logged;
    };
    // In the two-byte case 0xC3 sits at index 2047 and 0xA9 at 2048. The cut lands on 0xA9, steps
    // back once and drops the whole character, leaving 2047 bytes.
    Case const cases[] = {
        { "empty", "", "" },
        { "at the limit", a, a },
        { "one byte over", a + "b", a + mark(LOGGED_URL_LIMIT + 1) },
        { "a two-byte character across the limit", a.substr(1) + "\xC3\xA9x", a.substr(1) + mark(LOGGED_URL_LIMIT + 2) },
        { "a four-byte character across the limit", a.substr(2) + "\xF0\x9F\x98\x80", a.substr(2) + mark(LOGGED_URL_LIMIT + 2) },
        { "a three-byte character that ends at the limit", a.substr(3) + "\xE2\x82\xAC" + "b",
            a.substr(3) + "\xE2\x82\xAC" + mark(LOGGED_URL_LIMIT + 1) },
        // Not UTF-8 at all: at most three bytes go beyond the limit's cut.
        { "continuation bytes only", a.substr(20) + std::string(40, '\x80'), a.substr(20) + std::string(17, '\x80') + mark(LOGGED_URL_LIMIT + 20) },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(logged_url(test.url), test.logged);
    }
}

TEST(LoggedUrl, AHugeUrlMakesAShortLine)
{
    std::string url = "https://forum.vorn.example/?q=" + std::string(40U << 20, 'x');
    auto logged = logged_url(url);
    // The 64 spare bytes hold the suffix, which grows only with the digits of the size.
    ASSERT_LT(logged.size(), LOGGED_URL_LIMIT + 64);
    EXPECT_EQ(logged, url.substr(0, LOGGED_URL_LIMIT) + mark(url.size()));
}

}
}
