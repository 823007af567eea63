#include "common/url/url.hpp"

#include <gtest/gtest.h>

namespace vorn::url {
namespace {

struct Case {
    char const* input;
    char const* href; // nullptr: the parse fails
    char const* host; // "" when not checked
};

// Expectations as a WHATWG URL implementation (a browser's `new URL(input)`) gives them.
constexpr Case CASES[] = {
    { "https://forum.vorn.example", "https://forum.vorn.example/", "forum.vorn.example" },
    { "HTTPS://Forum.Vorn.Example:443/a/./b/../c?x=1#frag", "https://forum.vorn.example/a/c?x=1#frag", "forum.vorn.example" },
    { "http://127.0.0.1:18481", "http://127.0.0.1:18481/", "127.0.0.1" },
    { "http://127.0.0.1:80/", "http://127.0.0.1/", "127.0.0.1" },
    { "  http://example.org/\t a\nb  ", "http://example.org/%20ab", "example.org" },
    { "http:\\\\example.org\\a\\b", "http://example.org/a/b", "example.org" },
    { "http:example.org/x", "http://example.org/x", "example.org" },
    { "http:/example.org", "http://example.org/", "example.org" },
    { "http://user:pa:ss@host/", "http://user:pa%3Ass@host/", "host" },
    { "http://a@b@c/", "http://a%40b@c/", "c" },
    { "http://forum.vorn.example@evil.example/", "http://forum.vorn.example@evil.example/", "evil.example" },
    { "http://[::1]:8080/", "http://[::1]:8080/", "[::1]" },
    { "http://[0:0:0:0:0:0:13.1.68.3]/", "http://[::d01:4403]/", "[::d01:4403]" },
    { "http://[1:0:0:2::3:0]/", "http://[1::2:0:0:3:0]/", "[1::2:0:0:3:0]" },
    { "http://0x7f.1/", "http://127.0.0.1/", "127.0.0.1" },
    { "http://2130706433/", "http://127.0.0.1/", "127.0.0.1" },
    { "http://017700000001/", "http://127.0.0.1/", "127.0.0.1" },
    { "http://1.2.3.4.5/", nullptr, nullptr },
    { "http://1.2.3.256/", nullptr, nullptr },
    { "http://foo.09/", nullptr, nullptr },
    { "http://256.256.256.256.256/", nullptr, nullptr },
    { "http://B\xc3\xbc"
      "cher.example/",
        "http://xn--bcher-kva.example/", "xn--bcher-kva.example" },
    { "http://xn--bcher-kva.example/", "http://xn--bcher-kva.example/", "xn--bcher-kva.example" },
    { "http://ex%41mple.org/", "http://example.org/", "example.org" },
    { "http://ex%2Fmple/", nullptr, nullptr },
    { "http://a b/", nullptr, nullptr },
    { "http://a%20b/", nullptr, nullptr },
    { "http://a<b/", nullptr, nullptr },
    { "http://example.org:65536/", nullptr, nullptr },
    { "http://example.org:65535/", "http://example.org:65535/", "example.org" },
    { "http://example.org:8a/", nullptr, nullptr },
    { "http://example.org:/x", "http://example.org/x", "example.org" },
    { "http://", nullptr, nullptr },
    { "http://@/x", nullptr, nullptr },
    { "http:///x", "http://x/", "x" },
    { "https://example.org/%2e%2E/a/.%2e/b", "https://example.org/b", "example.org" },
    { "https://example.org/a/%2e", "https://example.org/a/", "example.org" },
    { "https://example.org/\xc3\xa4"
      " \xc3\xa9"
      "?\xc3\xbc"
      " \xc3\xa9"
      "#\xc3\xb6"
      " \xc3\xa9"
      "",
        "https://example.org/%C3%A4%20%C3%A9?%C3%BC%20%C3%A9#%C3%B6%20%C3%A9", "example.org" },
    { "https://example.org/?a='b'", "https://example.org/?a=%27b%27", "example.org" },
    { "foo://example.org/?a='b'", "foo://example.org/?a='b'", "example.org" },
    { "about:blank", "about:blank", "" },
    { "ABOUT:blank", "about:blank", "" },
    { "about:srcdoc#x", "about:srcdoc#x", "" },
    { "mailto:someone@example.org?subject=hi there", "mailto:someone@example.org?subject=hi%20there", "" },
    { "steam://connect/1.2.3.4:27015", "steam://connect/1.2.3.4:27015", "connect" },
    { "tamel://auth/callback?token=abc&user_id=42", "tamel://auth/callback?token=abc&user_id=42", "auth" },
    { "tamel://auth/callback#x?y", "tamel://auth/callback#x?y", "auth" },
    { "TAMEL://auth/callback?token=a+b%20c", "tamel://auth/callback?token=a+b%20c", "auth" },
    { "tamel://AUTH/callback", "tamel://AUTH/callback", "AUTH" },
    { "tamel:auth/callback", "tamel:auth/callback", "" },
    { "javascript:alert(1)", "javascript:alert(1)", "" },
    { "data:text/html,<b>x</b>", "data:text/html,<b>x</b>", "" },
    { "file:///etc/passwd", "file:///etc/passwd", "" },
    { "file://localhost/etc", "file:///etc", "" },
    { "file://C:/x/../..", "file:///C:/", "" },
    { "file:///C|/a", "file:///C:/a", "" },
    { "file:", "file:///", "" },
    { "foo://", "foo://", "" },
    { "foo://:80", nullptr, nullptr },
    { "foo://h o/", nullptr, nullptr },
    { "foo://a%zz/", "foo://a%zz/", "a%zz" },
    { "foo://[::1]/", "foo://[::1]/", "[::1]" },
    { "/relative", nullptr, nullptr },
    { "relative", nullptr, nullptr },
    { "", nullptr, nullptr },
    { "   ", nullptr, nullptr },
    { "1http://x", nullptr, nullptr },
    { "http://example.org/a%zzb", "http://example.org/a%zzb", "example.org" },
    { "http://example.org/{}^`", "http://example.org/%7B%7D^%60", "example.org" },
    { "ws://example.org:80/", "ws://example.org/", "example.org" },
    { "ftp://example.org:21/", "ftp://example.org/", "example.org" },
    { "http://example.org./", "http://example.org./", "example.org." },
    { "http://.example.org/", "http://.example.org/", ".example.org" },
    { "http://a..b/", "http://a..b/", "a..b" },
    { "http://[::1/", nullptr, nullptr },
    { "http://[::1]x/", nullptr, nullptr },
    { "http://[1:2:3:4:5:6:7:8:9]/", nullptr, nullptr },
    { "http://[::ffff:1.2.3]/", nullptr, nullptr },
    { "http://example.org?#", "http://example.org/?#", "example.org" },
    { "sc://\xc3\xb1"
      ".test/",
        "sc://%C3%B1.test/", "%C3%B1.test" },
    { "non-special:/.//p", "non-special:/.//p", "" },
    { "http://\xe2\x80\xa8"
      "example.org/",
        nullptr, nullptr },
    { "http://example.org/\xe2\x80\xa8"
      "\xe2\x80\xa9"
      "</script>",
        "http://example.org/%E2%80%A8%E2%80%A9%3C/script%3E", "example.org" },
    { "https://x/'\\\"", "https://x/'/%22", "x" },
    { "http://\xef\xbd\x86"
      "\xef\xbd\x8f"
      "\xef\xbd\x92"
      "\xef\xbd\x95"
      "\xef\xbd\x8d"
      ".vorn.example/",
        "http://forum.vorn.example/", "forum.vorn.example" },
    { "http://a\xc2\xad"
      "b/",
        "http://ab/", "ab" },
    { "http://0x/", "http://0.0.0.0/", "0.0.0.0" },
    { "http://0xffffffff/", "http://255.255.255.255/", "255.255.255.255" },
    { "http://0x100000000/", nullptr, nullptr },
    { "http://user@/x", nullptr, nullptr },
    { "https://:@example.org/", "https://example.org/", "example.org" },
};

TEST(ParseUrl, MatchesTheStandardOnTheTable)
{
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.input);
        auto url = parse_url(c.input);
        if (!c.href) {
            EXPECT_FALSE(url) << url->serialize();
            continue;
        }
        ASSERT_TRUE(url) << url.error().message;
        EXPECT_EQ(url->serialize(), c.href);
        if (*c.host) {
            EXPECT_EQ(url->host.value_or("<none>"), c.host);
        }
        // Serialising is idempotent: the output parses to itself.
        auto again = parse_url(url->serialize());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->serialize(), c.href);
    }
}

TEST(ParseUrl, NamesTheFault)
{
    struct Fault {
        char const* input;
        char const* text;
    };
    constexpr Fault FAULTS[] = {
        { "/relative", "relative URL without a base" },
        { "", "relative URL without a base" },
        { "1http://x", "relative URL without a base" },
        { "http://", "empty host" },
        { "http://@/x", "empty host" },
        { "foo://:80", "empty host" },
        { "http://example.org:65536/", "invalid port number" },
        { "http://example.org:8a/", "invalid port number" },
        { "http://1.2.3.256/", "invalid IPv4 address" },
        { "http://foo.09/", "invalid IPv4 address" },
        { "http://[::1/", "invalid IPv6 address" },
        { "http://[1:2:3:4:5:6:7:8:9]/", "invalid IPv6 address" },
        { "http://a b/", "invalid domain character" },
        { "http://ex%2Fmple/", "invalid domain character" },
        { "foo://h o/", "invalid domain character" },
    };
    for (auto const& f : FAULTS) {
        SCOPED_TRACE(f.input);
        auto url = parse_url(f.input);
        ASSERT_FALSE(url);
        EXPECT_EQ(url.error().message, f.text);
    }
}

TEST(ParseUrl, KeepsUserInfoApartFromTheHost)
{
    auto url = parse_url("http://forum.vorn.example:secret@evil.example/");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->username, "forum.vorn.example");
    EXPECT_EQ(url->password, "secret");
    EXPECT_EQ(url->host, "evil.example");
}

TEST(ParseUrl, TellsNoHostFromTheEmptyHost)
{
    EXPECT_EQ(parse_url("about:blank")->host, std::nullopt);
    EXPECT_EQ(parse_url("foo://")->host, "");
    EXPECT_EQ(parse_url("file:///x")->host, "");
    auto callback = parse_url("tamel://auth/callback?token=a");
    ASSERT_TRUE(callback);
    EXPECT_EQ(callback->host, "auth");
    EXPECT_EQ(callback->query, "token=a");
    EXPECT_EQ(parse_url("tamel://auth/callback")->query, std::nullopt);
    EXPECT_EQ(parse_url("tamel://auth/callback?")->query, "");
}

TEST(ParseUrl, InvalidUtf8BecomesReplacementCharacters)
{
    auto url = parse_url("https://example.org/\xff?\xc3");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->serialize(), "https://example.org/%EF%BF%BD?%EF%BF%BD");
}

TEST(SerializeOrKeep, KeepsWhatDoesNotParse)
{
    EXPECT_EQ(serialize_or_keep("HTTP://Example.org"), "http://example.org/");
    EXPECT_EQ(serialize_or_keep("not a url"), "not a url");
}

}
}
