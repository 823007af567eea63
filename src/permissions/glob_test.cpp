/*
 * Runs a table of pattern and text pairs through glob_match, covering whole-text matching, empty
 * input and where each wildcard stops at a slash.
 */
#include "permissions/glob.hpp"

#include <gtest/gtest.h>

namespace vorn::permissions {
namespace {

TEST(Glob, MatchesTheWholeText)
{
    struct Case {
        std::string_view pattern;
        std::string_view text;
        bool match;
    };
    // Neighbouring rows differ in one point: "win-*" accepts an empty run but still needs the
    // dash, while "win-?" needs exactly one character after it.
    constexpr Case cases[] = {
        { "main", "main", true },
        { "main", "mainx", false },
        { "main", "xmain", false },
        { "main", "", false },
        { "", "", true },
        { "*", "", true },
        { "*", "forum", true },
        { "win-*", "win-2", true },
        { "win-*", "win-", true },
        { "win-*", "win", false },
        { "win-?", "win-2", true },
        { "win-?", "win-22", false },
        { "*", "a/b", false },
        { "**", "a/b", true },
        { "http://**", "http://", true },
        { "http://**", "http://host/a/b?c#d", true },
        { "http://**", "https://host", false },
        { "https://*.test/*", "https://a.test/x", true },
        { "https://*.test/*", "https://a.test/x/y", false },
        { "https://*.test/**", "https://a.test/x/y", true },
        { "a*b*c", "aXXbYYc", true },
        { "a*b*c", "aXXbYY", false },
        { "?", "/", false },
    };
    for (auto const& c : cases) {
        // One expectation serves all rows, so the trace is what tells which pair failed.
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + std::string(c.text));
        EXPECT_EQ(glob_match(c.pattern, c.text), c.match);
    }
}

}
}
