#include "signin/login_callback.hpp"

#include <gtest/gtest.h>

namespace vorn::signin {
namespace {

TEST(LoginCallback, OtherPagesPassUntouched)
{
    for (char const* url : { "about:blank", "https://steamcommunity.com/openid/login?x=1", "https://servers.vorn.example/auth",
             "tamel://auth/callbac", "tamel://AUTH/callback?token=x", "tamel:auth/callback?token=x", "tamel://auth/other?token=x",
             "https://evil.example/tamel://auth/callback?token=x", "", "not a url", "tamel://auth/callback/../x?token=t",
             // Spellings the engine never hands over: it serializes every URL first.
             "TAMEL://auth/callback?token=a", "  tamel://auth/callback?token=t" }) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(read_login_callback(url));
    }
}

TEST(LoginCallback, RecognisesTheCallbackAndLogsItWithoutQueryOrFragment)
{
    struct Case {
        char const* url;
        char const* logged;
        bool emits;
    };
    constexpr Case CASES[] = {
        { "tamel://auth/callback?token=secret&user_id=42", "tamel://auth/callback", true },
        { "tamel://auth/callback", "tamel://auth/callback", false },
        { "tamel://auth/callback?user_id=42", "tamel://auth/callback", false },
        { "tamel://auth/callback?token=", "tamel://auth/callback", true },
        { "tamel://auth/callback#token=secret", "tamel://auth/callback", false },
        { "tamel://auth/callback#frag?token=secret", "tamel://auth/callback", false },
        { "tamel://auth/callbackextra/path?token=t", "tamel://auth/callbackextra/path", true },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.url);
        auto callback = read_login_callback(c.url);
        ASSERT_TRUE(callback);
        EXPECT_EQ(callback->logged_url, c.logged);
        EXPECT_EQ(callback->payload_text.has_value(), c.emits);
        EXPECT_EQ(callback->logged_url.find("secret"), std::string::npos);
    }
}

TEST(LoginCallback, CarriesThePayloadText)
{
    auto callback = read_login_callback("tamel://auth/callback?username=n&token=t%20k&user_id=%2B7&provider=github");
    ASSERT_TRUE(callback && callback->payload_text);
    EXPECT_EQ(*callback->payload_text, R"({"token":"t k","user":{"avatar_url":"","id":7,"provider":"github","username":"n"}})");
}

// Every navigation of the sign-in window passes here; only the callback may cost a parse.
int g_parses = 0;
Result<url::Url> counting_parse(std::string_view text)
{
    ++g_parses;
    return url::parse_url(text);
}

TEST(LoginCallback, OnlyTextsWithThePrefixAreParsed)
{
    struct Case {
        char const* url;
        int parses;
    };
    constexpr Case CASES[] = {
        { "about:blank", 0 },
        { "https://steamcommunity.com/openid/login?openid.return_to=tamel://auth/callback", 0 },
        { "https://servers.vorn.example/auth/callback?token=x", 0 },
        { "tamel://auth/callbac", 0 },
        { "tamel://auth/other?token=x", 0 },
        { "tamel://auth/callback", 1 },
        { "tamel://auth/callback?token=t&user_id=1", 1 },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.url);
        g_parses = 0;
        (void)read_login_callback(c.url, counting_parse);
        EXPECT_EQ(g_parses, c.parses);
    }
}

TEST(SentBySignInSite, OnlyAPageOnTheLoginUrlsOwnHostCountsOverItsScheme)
{
    struct Case {
        char const* sender;
        char const* login_url;
        bool counts;
    };
    constexpr char const* LOGIN = "https://servers.vorn.example/auth/steam/login?desktop=1";
    constexpr Case CASES[] = {
        { "https://servers.vorn.example/auth/callback?code=1", LOGIN, true },
        // Any port: the site's host is what counts.
        { "https://servers.vorn.example:8443/signed-in", LOGIN, true },
        { "https://SERVERS.vorn.example./x", "https://servers.vorn.example./", true },
        { "http://127.0.0.1:5/", "http://127.1:6/auth", true },
        { "http://[::1]:5/", "http://[::1]:6/auth", true },
        // An http sign-in may end on its https page; an https one only over https.
        { "https://servers.vorn.example/x", "http://servers.vorn.example/auth", true },
        { "http://servers.vorn.example/auth/callback?code=1", LOGIN, false },
        { "http://servers.vorn.example:443/x", LOGIN, false },
        // Siblings, parents and children under one registrable domain are hosts of their own.
        { "https://forum.vorn.example/thread/1", LOGIN, false },
        { "https://vorn.example/", LOGIN, false },
        { "https://www.servers.vorn.example/done", LOGIN, false },
        { "https://servers.vorn.example/", "https://api.vorn.example/auth/steam/login", false },
        { "http://forum.site.localhost:5/", "http://servers.site.localhost:5/auth", false },
        { "https://b.github.io/", "https://a.github.io/login", false },
        // Another host, however close to the site's.
        { "https://servers.vorn.example.evil/", LOGIN, false },
        { "https://servers.vorn.example.evil.test/", LOGIN, false },
        { "https://vorn.examplex/", LOGIN, false },
        { "https://servers.vorn.example@evil.test/", LOGIN, false },
        { "https://steamcommunity.com/openid/login", LOGIN, false },
        { "http://127.0.0.2:5/bounce", "http://127.0.0.1:5/auth", false },
        { "http://localhost:5/", "http://127.0.0.1:5/auth", false },
        { "http://[::1]:5/", "http://127.0.0.1:5/auth", false },
        // No document of the site: nothing showed, or not a web address.
        { "", LOGIN, false },
        { "about:blank", LOGIN, false },
        { "tamel://servers.vorn.example/auth/callback", LOGIN, false },
        { "file://servers.vorn.example/x", LOGIN, false },
        { "ftp://servers.vorn.example/x", LOGIN, false },
        { "not a url", LOGIN, false },
        // A sign-in opened at no host has no site.
        { "about:blank", "about:blank", false },
        { "http://servers.vorn.example/", "", false },
        { "file:///x", "file:///y", false },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(std::string(c.sender) + " from " + c.login_url);
        EXPECT_EQ(sent_by_sign_in_site(c.sender, c.login_url), c.counts);
    }
}

TEST(RefusedSenderLine, NamesTheHostsOnly)
{
    struct Case {
        char const* sender;
        char const* login_url;
        char const* line;
    };
    constexpr Case CASES[] = {
        { "https://evil.test:8443/bounce?code=s3cret#t=s3cret", "https://servers.vorn.example/auth/steam/login?desktop=1",
            "[Login] Callback refused: sent from evil.test, not from the sign-in's site servers.vorn.example" },
        { "http://s3cret:s3cret@127.0.0.2/x", "http://127.0.0.1:5/auth?s3cret",
            "[Login] Callback refused: sent from 127.0.0.2, not from the sign-in's site 127.0.0.1" },
        { "", "https://servers.vorn.example/", "[Login] Callback refused: sent from no web page, not from the sign-in's site servers.vorn.example" },
        { "about:blank", "about:blank", "[Login] Callback refused: sent from no web page, not from the sign-in's site (none)" },
        { "tamel://s3cret/x", "https://servers.vorn.example/",
            "[Login] Callback refused: sent from no web page, not from the sign-in's site servers.vorn.example" },
        // The site's very host over plain http: the schemes tell the two apart.
        { "http://servers.vorn.example:8080/x?s3cret", "https://servers.vorn.example/auth?s3cret",
            "[Login] Callback refused: sent from http://servers.vorn.example, not from the sign-in's site https://servers.vorn.example" },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.sender);
        EXPECT_EQ(refused_sender_line(c.sender, c.login_url), c.line);
    }
}

}
}
