#include "signin/login_token_payload.hpp"

#include <gtest/gtest.h>

namespace vorn::signin {
namespace {

TEST(ParseUserId, ReadsUnsignedDecimalOrGivesZero)
{
    struct Case {
        char const* text;
        std::uint64_t id;
    };
    constexpr Case CASES[] = {
        { "42", 42 },
        { "+42", 42 },
        { "0042", 42 },
        { "0", 0 },
        { "18446744073709551615", 18446744073709551615u },
        { "+18446744073709551615", 18446744073709551615u },
        { "00018446744073709551615", 18446744073709551615u },
        { "18446744073709551616", 0 },
        { "99999999999999999999", 0 },
        { "", 0 },
        { "+", 0 },
        { "-", 0 },
        { "-1", 0 },
        { "++1", 0 },
        { "4 2", 0 },
        { " 42", 0 },
        { "42 ", 0 },
        { "0x2a", 0 },
        { "4.2", 0 },
        { "\xd9\xa4\xd9\xa2", 0 }, // Arabic-Indic digits are no ASCII digits
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_user_id(c.text), c.id);
    }
}

TEST(PayloadFromQuery, NeedsAToken)
{
    EXPECT_FALSE(payload_from_query(""));
    EXPECT_FALSE(payload_from_query("user_id=42&username=a"));
    EXPECT_FALSE(payload_from_query("tokens=x&Token=y"));
    auto empty = payload_from_query("token=");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->token, "");
    ASSERT_TRUE(payload_from_query("token"));
}

TEST(PayloadFromQuery, DecodesEveryKeyAndKeepsTheLastOfARepeat)
{
    auto payload = payload_from_query(
        "provider=steam&token=first&username=%E5%B0%8F%E6%98%8E+x&token=a%2Bb+c&avatar_url=https%3A%2F%2Fcdn.example%2Fa.png%3Fs%3D1"
        "&user_id=7&user_id=%2B0042&extra=ignored");
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->token, "a+b c");
    EXPECT_EQ(payload->user.username, "\xe5\xb0\x8f\xe6\x98\x8e x");
    EXPECT_EQ(payload->user.avatar_url, "https://cdn.example/a.png?s=1");
    EXPECT_EQ(payload->user.provider, "steam");
    EXPECT_EQ(payload->user.id, 42u);
}

TEST(PayloadJson, ListsKeysSortedAndEscapesAsJson)
{
    struct Case {
        char const* query;
        char const* json;
    };
    constexpr Case CASES[] = {
        { "token=abc&user_id=42", R"({"token":"abc","user":{"avatar_url":"","id":42,"provider":"","username":""}})" },
        { "username=u&provider=p&avatar_url=a&user_id=18446744073709551615&token=t",
            R"({"token":"t","user":{"avatar_url":"a","id":18446744073709551615,"provider":"p","username":"u"}})" },
        { "token=%22%5C%0A%01%7F&username=%E2%80%A8%F0%9F%98%80",
            "{\"token\":\"\\\"\\\\\\n\\u0001\x7f\",\"user\":{\"avatar_url\":\"\",\"id\":0,\"provider\":\"\",\"username\":\"\xe2\x80\xa8\xf0\x9f\x98\x80\"}}" },
        { "token=%FF", "{\"token\":\"\xef\xbf\xbd\",\"user\":{\"avatar_url\":\"\",\"id\":0,\"provider\":\"\",\"username\":\"\"}}" },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.query);
        auto payload = payload_from_query(c.query);
        ASSERT_TRUE(payload);
        EXPECT_EQ(to_json_text(*payload), c.json);
    }
}

}
}
