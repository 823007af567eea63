/*
 * Pins the record's JSON in both directions: the exact bytes written, the variations the reader
 * accepts and the shapes it refuses. The refusals also search each error text for SECRET and
 * 31415926, the marks that stand in the security code field, to show that no value leaks. The
 * nesting test fixes the depth at which the reader gives up.
 */
#include "accounts/stored_credentials.hpp"

#include <gtest/gtest.h>

namespace vorn::accounts {
namespace {

TEST(CredentialRecord, WritesCompactJsonInFieldOrder)
{
    // The code mixes a multi-byte character, a quote, a backslash, a line break, a control byte
    // and a slash. The quote, backslash, break and control byte must come out escaped, the
    // character and the slash unchanged.
    StoredCredentials record { "76561198000000001", "码\"\\\n\x01/", "0123456789abcdef0123456789abcdef", 1700000000 };
    auto json = serialize_stored_credentials(record);
    ASSERT_TRUE(json);
    EXPECT_EQ(*json,
        "{\"steamid64\":\"76561198000000001\",\"securecode\":\"码\\\"\\\\\\n\\u0001/\","
        "\"device_id\":\"0123456789abcdef0123456789abcdef\",\"created_at\":1700000000}");
    EXPECT_EQ(parse_stored_credentials(*json).value_or(StoredCredentials {}), record);

    // Empty texts and a zero time are valid values. The id is "d" because value_or gives a default
    // record on failure, and an entirely empty record would equal it and hide the failure.
    StoredCredentials empty { "", "", "d", 0 };
    EXPECT_EQ(serialize_stored_credentials(empty).value_or(""), R"({"steamid64":"","securecode":"","device_id":"d","created_at":0})");
    EXPECT_EQ(parse_stored_credentials(*serialize_stored_credentials(empty)).value_or(StoredCredentials {}), empty);
}

TEST(CredentialRecord, ReadsAnyKeyOrderExtraKeysAndTrailingWhiteSpace)
{
    // 18446744073709551615 is the largest unsigned 64-bit value, so it shows that the number
    // passes through neither a signed nor a floating-point type. The third text below hides a
    // steamid64 inside an unknown key, which must not count as a duplicate.
    StoredCredentials const expected { "1", "c", "d", 18446744073709551615ULL };
    for (std::string_view text : {
             R"({"steamid64":"1","securecode":"c","device_id":"d","created_at":18446744073709551615})",
             R"({"created_at":18446744073709551615,"device_id":"d","securecode":"c","steamid64":"1"})",
             R"({"steamid64":"1","extra":{"steamid64":[1,2]},"securecode":"c","device_id":"d","created_at":18446744073709551615})",
             " {\"steamid64\":\"1\",\"securecode\":\"c\",\"device_id\":\"d\",\"created_at\":18446744073709551615}\r\n\t ",
         }) {
        SCOPED_TRACE(std::string(text));
        auto record = parse_stored_credentials(text);
        ASSERT_TRUE(record) << record.error().message;
        EXPECT_EQ(*record, expected);
    }
}

TEST(CredentialRecord, RefusesWrongShapesWithoutQuotingValues)
{
    struct Case {
        std::string_view text;
        std::string_view says;
    };
    // The fifth row is one above the largest u64 and the sixth repeats a key with a different
    // value. The row with a numeric code checks that numbers are kept out of the message just as
    // texts are.
    Case const cases[] = {
        { R"({"steamid64":"1","securecode":"SECRET","device_id":"d"})", "missing field `created_at`" },
        { R"({"steamid64":"1","securecode":"SECRET","device_id":"d","created_at":-1})", "expected u64" },
        { R"({"steamid64":"1","securecode":"SECRET","device_id":"d","created_at":"5"})", "invalid type: string, expected u64" },
        { R"({"steamid64":"1","securecode":"SECRET","device_id":"d","created_at":1.5})", "invalid type: floating point, expected u64" },
        { R"({"steamid64":"1","securecode":"SECRET","device_id":"d","created_at":18446744073709551616})", "expected u64" },
        { R"({"steamid64":"1","steamid64":"2","securecode":"SECRET","device_id":"d","created_at":1})", "duplicate field `steamid64`" },
        { R"({"steamid64":"1","securecode":31415926,"device_id":"d","created_at":1})", "invalid type: integer, expected a string" },
        { R"({"steamid64":null,"securecode":"SECRET","device_id":"d","created_at":1})", "invalid type: null, expected a string" },
        { R"("SECRET")", "invalid type: string, expected struct StoredCredentials" },
        { R"([1,2])", "invalid type: sequence, expected struct StoredCredentials" },
        { R"({"steamid64":"1","securecode":"SECRET","device_id":"d","created_at":1},)", "trailing characters" },
        { R"({"steamid64":"1","securecode":"SECRET","device_id":"d","created_at":1} x)", "trailing characters" },
        { R"({"steamid64":"1","securecode":"SECRET" "device_id":"d","created_at":1})", "syntax error" },
        { "\xEF\xBB\xBF{\"steamid64\":\"1\",\"securecode\":\"SECRET\",\"device_id\":\"d\",\"created_at\":1}", "expected value" },
        { "", "syntax error" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        auto record = parse_stored_credentials(c.text);
        ASSERT_FALSE(record);
        // Matching a fragment leaves the positions in the message open, so the table need not
        // change when the parser counts differently.
        EXPECT_NE(record.error().message.find(c.says), std::string::npos) << record.error().message;
        EXPECT_EQ(record.error().message.find("SECRET"), std::string::npos) << record.error().message;
        EXPECT_EQ(record.error().message.find("31415926"), std::string::npos) << record.error().message;
    }
}

TEST(CredentialRecord, AnExtraKeyNestedPastTheLimitIsRefusedBeforeItIsRead)
{
    // The record itself is the first level.
    auto const record_with = [](std::size_t depth) {
        return R"({"steamid64":"1","securecode":"SECRET","device_id":"d","created_at":1,"extra":)" + std::string(depth, '[')
            + std::string(depth, ']') + "}";
    };
    // With the record as the first level, 511 brackets make 512 levels and pass, while 512 make
    // 513 and are refused. The 200,000 case would build a very deep tree if the check came after
    // the parse.
    auto const within = parse_stored_credentials(record_with(511));
    ASSERT_TRUE(within) << within.error().message;
    EXPECT_EQ(within->securecode, "SECRET");
    for (std::size_t depth : { 512, 200'000 }) {
        SCOPED_TRACE(depth);
        auto const refused = parse_stored_credentials(record_with(depth));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message, "recursion limit exceeded");
    }
}

TEST(CredentialRecord, TextsThatAreNotUtf8CannotBeWritten)
{
    // The byte 0xFF occurs nowhere in valid UTF-8, so the JSON writer throws. The error made from
    // that must not carry the text in front of the bad byte.
    auto json = serialize_stored_credentials({ "1", "SECRET\xFF", "d", 1 });
    ASSERT_FALSE(json);
    EXPECT_EQ(json.error().message.find("SECRET"), std::string::npos);
}

}
}
