/*
 * Sends address texts through the URL parser and then through check_http_fetch_url, first with the
 * default scope and then with one that has its own allow and deny lists.
 */
#include "permissions/http_fetch_scope.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace vorn::permissions {
namespace {

using url::Url;

// A text that does not parse fails the test here, and the caller goes on with an empty Url instead
// of reading a missing value.
Url parsed(std::string_view text)
{
    auto url = url::parse_url(text);
    EXPECT_TRUE(url) << text;
    return url.value_or(Url {});
}

TEST(HttpFetchScope, AdmitsEveryHttpAndHttpsAddressAndNamesTheRest)
{
    struct Case {
        std::string_view url;
        // The exact error message, or nullopt when the address must be admitted.
        std::optional<std::string_view> refusal;
    };
    constexpr Case cases[] = {
        { "https://servers.vorn.example/api/servers?page=1", std::nullopt },
        { "http://127.0.0.1:8080/x", std::nullopt },
        { "https://user:pass@[::1]:443/a#b", std::nullopt },
        { "HTTPS://EXAMPLE.COM/", std::nullopt },
        // The standard reads both as http://example.com/.
        { "http:example.com", std::nullopt },
        { "https:/example.com", std::nullopt },
        { "data:text/plain,hi", std::nullopt },
        { "ftp://example.com/file", "scheme ftp not supported" },
        { "FTP://example.com/file", "scheme ftp not supported" },
        { "file:///etc/passwd", "scheme file not supported" },
        { "javascript:alert(1)", "scheme javascript not supported" },
        { "vorn://app/index.html", "scheme vorn not supported" },
        { "ws://example.com/", "scheme ws not supported" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        auto result = check_http_fetch_url(parsed(c.url));
        // Stops on a mismatch, so error() below is never read from a result that succeeded.
        ASSERT_EQ(result.has_value(), !c.refusal.has_value());
        if (c.refusal) {
            EXPECT_EQ(result.error().message, *c.refusal);
        }
    }
}

TEST(HttpFetchScope, DenyEntriesWinOverAllowEntries)
{
    // The host good.test fits the allow pattern alone, while evil.test fits both lists, so only
    // the deny entry can refuse it.
    constexpr std::string_view allow[] = { "https://*.test/**" };
    constexpr std::string_view deny[] = { "https://evil.test/**" };
    UrlScope scope { allow, deny };
    EXPECT_TRUE(check_http_fetch_url(parsed("https://good.test/a/b"), scope));
    // Matched on the parsed form, so a host written in capitals is still the one denied.
    auto refused = check_http_fetch_url(parsed("HTTPS://EVIL.test/./a"), scope);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "url not allowed on the configured scope: https://evil.test/a");
    // No deny pattern fits this address; it is refused because no allow pattern does.
    EXPECT_FALSE(check_http_fetch_url(parsed("https://example.com/"), scope));
}

}
}
