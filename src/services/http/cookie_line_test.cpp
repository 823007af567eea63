/*
 * Checks the parsing of cookie lines, the key derived from them, the expired copy and the size
 * bound. The lines are written out as text and go through the parser, so the struct's helpers are
 * tested on what it really fills in.
 */
#include "cookie_line.hpp"

#include <gtest/gtest.h>
#include <optional>

using namespace vorn::services::http;

TEST(CookieLine, NamesEachCookieAsCurlTellsThemApart)
{
    struct Case {
        char const* line;
        // nullopt: not a cookie.
        std::optional<std::string> key;
        // Compared only where a key is given; rows for refused lines leave it empty.
        char const* domain;
        std::int64_t expires;
    };
    Case const cases[] = {
        { "127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\tabc", "127.0.0.1\t/\tsid", "127.0.0.1", 0 },
        { "#HttpOnly_Forum.Example\tFALSE\t/a\tTRUE\t1700000000\tsid\tabc\r", "forum.example\t/a\tsid", "Forum.Example", 1700000000 },
        // For subdomains with or without the dot: curl lists both with it.
        { "example.com\tTRUE\t/\tFALSE\t0\tsid\tx", ".example.com\t/\tsid", "example.com", 0 },
        { ".example.com\tTRUE\t/\tFALSE\t0\tsid\tx", ".example.com\t/\tsid", "example.com", 0 },
        { ".example.com\tFALSE\t/\tFALSE\t0\tsid\tx", "example.com\t/\tsid", "example.com", 0 },
        // No value; a tab in the value, which curl refuses.
        { "example.com\tFALSE\t/\tFALSE\t0\tflag", "example.com\t/\tflag", "example.com", 0 },
        { "example.com\tFALSE\t/\tFALSE\t0\tpair\ta\tb", std::nullopt, "", 0 },
        { "# Netscape HTTP Cookie File", std::nullopt, "", 0 },
        { "", std::nullopt, "", 0 },
        { "example.com\tFALSE\t/\tFALSE\tsoon\tsid\tx", std::nullopt, "", 0 },
        { "example.com\tFALSE\t/\tFALSE\t0", std::nullopt, "", 0 },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.line);
        auto cookie = parse_cookie_line(test.line);
        // Ends the test on a mismatch, so past it a missing cookie means the row expected none,
        // and the key can be read.
        ASSERT_EQ(cookie.has_value(), test.key.has_value());
        if (!cookie)
            continue;
        EXPECT_EQ(cookie_key(*cookie), *test.key);
        EXPECT_EQ(cookie->domain, test.domain);
        EXPECT_EQ(cookie->expires, test.expires);
    }
}

TEST(CookieLine, AnExpiredCopyChangesOnlyTheExpiry)
{
    auto cookie = parse_cookie_line("#HttpOnly_.example.com\tTRUE\t/\tTRUE\t1700000000\tsid\tab");
    ASSERT_TRUE(cookie);
    // The prefix and the domain's dot survive because the copy is spliced from the line's text;
    // the parsed domain has already lost its dot.
    EXPECT_EQ(expired_line(*cookie), "#HttpOnly_.example.com\tTRUE\t/\tTRUE\t1\tsid\tab");
    // The views point into a temporary string here; expired() reads only the parsed number, 1,
    // which is below 2.
    EXPECT_TRUE(parse_cookie_line(expired_line(*cookie))->expired(2));
    // The comparison is strict: a cookie still counts in the very second of its expiry.
    EXPECT_FALSE(cookie->expired(1700000000));
}

TEST(CookieLine, NameAndValueOverTheSizeBrowsersKeepAreOversized)
{
    struct Case {
        std::size_t name;
        std::size_t value;
        bool oversized;
    };
    // Name and value are added: 4 + 4092 is exactly 4096 and still fits, 4 + 4093 is one over, and
    // a name of 4097 is over by itself.
    Case const cases[] = {
        { 4, 4092, false },
        { 4, 4093, true },
        { 4097, 0, true },
        { 1, 0, false },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(testing::Message() << test.name << " + " << test.value);
        // Kept in a variable because the parsed cookie views it through the checks below.
        auto line = "example.com\tFALSE\t/\tFALSE\t0\t" + std::string(test.name, 'n') + "\t" + std::string(test.value, 'v');
        auto cookie = parse_cookie_line(line);
        ASSERT_TRUE(cookie);
        EXPECT_EQ(cookie->value.size(), test.value);
        EXPECT_EQ(cookie->oversized(), test.oversized);
    }
}
