/*
 * Checks the bridge's wire format from both ends: how page messages are parsed or refused, and how
 * answers are written. It also inspects the generated bridge and relay scripts as text, without
 * running them. Exact strings are compared where the page depends on the form.
 */
#include "shell/bridge_protocol.hpp"
#include "shell/bridge_script.hpp"

#include "common/limited_json.hpp"

#include <gtest/gtest.h>

namespace vorn::shell {
namespace {

TEST(BridgeProtocol, ParsesArgumentsAndBytes)
{
    auto call = parse_bridge_message(R"({"key":"k","cmd":"query_server_a2s","args":{"ip":"a"}})");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->cmd, "query_server_a2s");
    EXPECT_EQ(std::get<nlohmann::json>(call->args)["ip"], "a");

    auto bytes = parse_bridge_message(R"({"key":"k","cmd":"x","bytes":[1,2,255]})");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(bytes->args), (std::vector<std::uint8_t> { 1, 2, 255 }));
}

TEST(BridgeProtocol, RefusesMalformedMessages)
{
    // These range from broken JSON, through valid JSON of the wrong shape, to fields of the wrong
    // type and a byte one past 255.
    char const* cases[] = {
        "",
        "[]",
        "{}",
        R"({"key":1,"cmd":"x"})",
        R"({"key":"k"})",
        R"({"key":"k","cmd":"x","bytes":[256]})",
        R"({"key":"k","cmd":"x","bytes":"ab"})",
        "{not json",
    };
    for (auto const* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_bridge_message(text));
    }
}

TEST(BridgeProtocol, RefusesArgumentsNestedPastTheLimit)
{
    // The message object is the first level.
    auto const arrays = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // Alternates objects and arrays, one level each, and puts each closer in front of the earlier
    // ones. Depth 3 gives {"k":[{"k":1}]}.
    auto const objects = [](std::size_t depth) {
        std::string open;
        std::string close;
        for (std::size_t i = 0; i < depth; ++i) {
            open += i % 2 == 0 ? R"({"k":)" : "[";
            close.insert(0, i % 2 == 0 ? "}" : "]");
        }
        return open + "1" + close;
    };
    struct Case {
        char const* what;
        std::string args;
        bool parsed;
    };
    // The message takes one level itself, so arguments may nest to one less than the limit.
    Case const cases[] = {
        { "arrays at the limit", arrays(JSON_NESTING_LIMIT - 1), true },
        { "arrays one past it", arrays(JSON_NESTING_LIMIT), false },
        { "objects and arrays at the limit", objects(JSON_NESTING_LIMIT - 1), true },
        { "objects and arrays one past it", objects(JSON_NESTING_LIMIT), false },
        { "200,000 levels", arrays(200'000), false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const call = parse_bridge_message(R"({"key":"k","cmd":"save_monitor_data","args":)" + c.args + "}");
        // Fatal on a mismatch, because the next check reads the parsed arguments.
        ASSERT_EQ(call.has_value(), c.parsed);
        if (c.parsed) {
            EXPECT_EQ(std::get<nlohmann::json>(call->args), nlohmann::json::parse(c.args));
        }
    }
}

TEST(BridgeProtocol, LoneSurrogatesArriveAsReplacementCharacters)
{
    // What the page's JSON.stringify writes for texts holding lone UTF-16 surrogates.
    struct Case {
        char const* escaped;
        char const* text;
    };
    constexpr Case CASES[] = {
        { R"(x\ud800y)", "x\uFFFDy" },
        { R"(\udc00)", "\uFFFD" },
        { R"(\uDBFF)", "\uFFFD" },
        { R"(\ud800\ud800\udc00)", "\uFFFD\U00010000" },
        { R"(\udc00\ud800)", "\uFFFD\uFFFD" },
        { R"(\ud83d\ude00)", "\U0001F600" },
        { R"(\ud800\u0041)", "\uFFFDA" },
        { R"(\\ud800)", "\\ud800" },
        { R"(\\\ud800)", "\\\uFFFD" },
        { R"(\u00e9\n)", "\u00e9\n" },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.escaped);
        // The escape goes in both as a value and inside a member name, as the repair runs over the
        // whole text and must hold for names too.
        auto text = std::string(R"({"key":"k","cmd":"save_monitor_data","args":{"data":")") + c.escaped + R"(","k)" + c.escaped
            + R"(":1}})";
        auto call = parse_bridge_message(text);
        ASSERT_TRUE(call);
        auto const& args = std::get<nlohmann::json>(call->args);
        EXPECT_EQ(args["data"], c.text);
        EXPECT_TRUE(args.contains(std::string("k") + c.text));
    }
}

TEST(BridgeProtocol, RejectionIsAPlainString)
{
    // The error is the bare message, without its code, and "ok" must come first in the text.
    EXPECT_EQ(reply_envelope(make_error("Command x not found")), R"({"ok":false,"error":"Command x not found"})");
    EXPECT_EQ(reply_envelope(nlohmann::json(nullptr)), R"({"ok":true,"value":null})");
}

TEST(BridgeProtocol, InvalidUtf8InAnswersIsReplaced)
{
    // The byte 0xFF never occurs in UTF-8; it comes out as EF BF BD, the encoding of U+FFFD.
    auto text = reply_envelope(nlohmann::json(std::string("a\xff")));
    EXPECT_EQ(text, "{\"ok\":true,\"value\":\"a\xEF\xBF\xBD\"}");
}

TEST(BridgeProtocol, KeyComparison)
{
    // A difference in the last character, a shorter text, a longer one and an empty one must each
    // fail; the longer one agrees on all five expected characters.
    EXPECT_TRUE(bridge_key_matches("abcde", "abcde"));
    EXPECT_FALSE(bridge_key_matches("abcde", "abcdf"));
    EXPECT_FALSE(bridge_key_matches("abcde", "abcd"));
    EXPECT_FALSE(bridge_key_matches("abcde", "abcdef"));
    EXPECT_FALSE(bridge_key_matches("abcde", ""));
}

TEST(BridgeProtocol, ServiceKeys)
{
    auto key = parse_service_key("plugin:http|fetch");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->group, "http");
    EXPECT_EQ(key->command, "fetch");
    // In order: no prefix, nothing after it, no bar, an empty group and an empty command.
    for (auto const* text : { "query_server_a2s", "plugin:", "plugin:http", "plugin:|fetch", "plugin:http|" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_service_key(text));
    }
}

TEST(BridgeScript, CarriesTheKeyOnlyAsAStringLiteral)
{
    // The quote inside the key must come out escaped, or it would end the literal early and the
    // rest of the key would be read as script.
    auto script = build_bridge_script("k\"ey");
    // The script is a function expression called with the key as its first argument.
    EXPECT_TRUE(script.ends_with("})\n(\"k\\\"ey\", \"vorn-bridge-call\", \"vorn-bridge-answer\", \"vorn-bridge-hello\", \"vorn-bridge-ready\");\n"))
        << script.substr(script.size() - 120);
    EXPECT_NE(script.find("(function (key, "), std::string::npos);
    EXPECT_EQ(script.find("@KEY@"), std::string::npos);
    // No at sign may remain at all, which covers every placeholder written like the one above.
    EXPECT_EQ(script.find('@'), std::string::npos);
    // The page's world has no handler of its own to post to.
    EXPECT_EQ(script.find("messageHandlers"), std::string::npos);
}

TEST(BridgeScript, TheRelayNamesTheHandlerAndNoKey)
{
    auto relay = build_bridge_relay_script();
    EXPECT_NE(relay.find("window.webkit.messageHandlers[HANDLER]"), std::string::npos);
    EXPECT_TRUE(relay.ends_with("})\n(\"vorn\", \"vorn-bridge-answer\\n\", \"vorn-bridge-call\", \"vorn-bridge-answer\", \"vorn-bridge-hello\", \"vorn-bridge-ready\");\n"));
    EXPECT_EQ(relay.find('@'), std::string::npos);
    // Searches for the bare word, so even a variable whose name contains it would fail the test.
    EXPECT_EQ(relay.find("key"), std::string::npos);
}

}
}
