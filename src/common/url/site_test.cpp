#include "common/url/site.hpp"

#include <gtest/gtest.h>

namespace vorn::url {
namespace {

TEST(RegistrableDomain, ByThePublicSuffixList)
{
    struct Case {
        char const* host;
        char const* domain; // nullptr: none
    };
    constexpr Case CASES[] = {
        { "servers.example", "servers.example" },
        { "auth.servers.example", "servers.example" },
        { "a.b.servers.example", "servers.example" },
        { "www.bbc.co.uk", "bbc.co.uk" },
        { "a.github.io", "a.github.io" },
        { "x.a.github.io", "a.github.io" },
        // A public suffix, or a lone label under no rule, is nobody's site.
        { "co.uk", nullptr },
        { "github.io", nullptr },
        { "com", nullptr },
        { "localhost", nullptr },
        { "auth.localhost", "auth.localhost" },
        // Addresses are not domains: "127.0.0.1" is no "0.1".
        { "127.0.0.1", nullptr },
        { "10.0.0.1", nullptr },
        { "[::1]", nullptr },
        { "[2001:db8::1]", nullptr },
        // International names as the parser gives them, under listed suffixes of their own (.рф, 公司.cn).
        { "www.xn--bcher-kva.de", "xn--bcher-kva.de" },
        { "xn--p1ai", nullptr },
        { "www.xn--e1afmkfd.xn--p1ai", "xn--e1afmkfd.xn--p1ai" },
        { "xn--55qx5d.cn", nullptr },
        { "a.xn--55qx5d.cn", "a.xn--55qx5d.cn" },
        // A final dot is set aside for the lookup and kept.
        { "www.servers.example.", "servers.example." },
        { "x.a.github.io.", "a.github.io." },
        { "github.io.", nullptr },
        { "localhost.", nullptr },
        { ".", nullptr },
        // Not the parser's spelling, read as it would be.
        { "WWW.BBC.CO.UK", "bbc.co.uk" },
        { "", nullptr },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.host);
        auto domain = registrable_domain(c.host);
        if (c.domain)
            EXPECT_EQ(domain, std::optional<std::string>(c.domain));
        else
            EXPECT_EQ(domain, std::nullopt);
    }
}

TEST(SameSite, OneRegistrableDomainOrOneHost)
{
    struct Case {
        char const* a;
        char const* b;
        bool same;
    };
    constexpr Case CASES[] = {
        { "servers.example", "servers.example", true },
        { "www.servers.example", "servers.example", true },
        { "auth.servers.example", "www.servers.example", true },
        { "api.sub.servers.example", "servers.example", true },
        // Look-alikes: the site's name inside another's.
        { "servers.example.evil", "servers.example", false },
        { "evilservers.example", "servers.example", false },
        { "servers.example", "servers-example.com", false },
        { "servers.exam", "servers.example", false },
        // Two sites under one public suffix.
        { "a.github.io", "b.github.io", false },
        { "a.github.io", "github.io", false },
        { "x.a.github.io", "a.github.io", true },
        { "bbc.co.uk", "evil.co.uk", false },
        { "www.bbc.co.uk", "news.bbc.co.uk", true },
        { "co.uk", "co.uk", true },
        // Addresses and names without a registrable domain: only the very host.
        { "127.0.0.1", "127.0.0.1", true },
        { "127.0.0.1", "127.0.0.2", false },
        { "10.0.0.1", "20.0.0.1", false },
        { "[::1]", "[::1]", true },
        { "[::1]", "127.0.0.1", false },
        { "[::1]", "[::2]", false },
        { "localhost", "localhost", true },
        { "localhost", "127.0.0.1", false },
        { "auth.localhost", "localhost", false },
        { "www.auth.localhost", "auth.localhost", true },
        { "a.localhost", "b.localhost", false },
        // International names in their punycode form.
        { "www.xn--bcher-kva.de", "xn--bcher-kva.de", true },
        { "xn--bcher-kva.de", "bcher.de", false },
        { "a.xn--55qx5d.cn", "b.xn--55qx5d.cn", false },
        // A final dot names another host, as the URL Standard keeps it.
        { "www.servers.example.", "servers.example.", true },
        { "servers.example.", "servers.example", false },
        { "a.github.io.", "b.github.io.", false },
        { "", "", false },
        { "servers.example", "", false },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(same_site(c.a, c.b), c.same);
        EXPECT_EQ(same_site(c.b, c.a), c.same);
    }
}

}
}
