#include "assets/content_security_policy.hpp"

#include <array>
#include <gtest/gtest.h>

namespace vorn::assets {
namespace {

constexpr std::array<std::string_view, 2> k_sources = { "'sha256-AAA='", "'sha256-BBB='" };

TEST(ContentSecurityPolicy, AddsScriptSrcWithSelfAndTheSources)
{
    EXPECT_EQ(page_security_policy(PAGE_CONTENT_SECURITY_POLICY, k_sources),
        "default-src 'self'; connect-src 'self' http://* https://*; img-src 'self' data: http://* https://*; "
        "style-src 'self' 'unsafe-inline'; frame-src http://* https://*; script-src 'self' 'sha256-AAA=' 'sha256-BBB='");
}

TEST(ContentSecurityPolicy, KeepsAConfiguredScriptSrcAndExtendsIt)
{
    struct Case {
        std::string_view configured;
        std::string_view policy;
    };
    constexpr Case cases[] = {
        { "script-src 'self' https://cdn.test; img-src *", "script-src 'self' https://cdn.test 'sha256-AAA=' 'sha256-BBB='; img-src *" },
        { "SCRIPT-SRC 'none'", "SCRIPT-SRC 'none' 'sha256-AAA=' 'sha256-BBB='" },
        { "script-src-elem 'self'", "script-src-elem 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='" },
        { "default-src 'self';; ", "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='" },
        { "", "script-src 'self' 'sha256-AAA=' 'sha256-BBB='" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        EXPECT_EQ(page_security_policy(c.configured, k_sources), c.policy);
    }
}


TEST(ContentSecurityPolicy, ASiteWithoutAPortOfItsOwnKeepsThePolicyByteForByte)
{
    for (auto site : { "https://servers.vorn.example", "https://servers.vorn.example:443", "http://127.0.0.1:80/", "not a url", "" }) {
        SCOPED_TRACE(site);
        EXPECT_EQ(policy_admitting_site(PAGE_CONTENT_SECURITY_POLICY, site), PAGE_CONTENT_SECURITY_POLICY);
    }
}

TEST(ContentSecurityPolicy, ASiteOnAPortOfItsOwnIsAdmittedForPicturesAndRequests)
{
    struct Case {
        std::string_view site;
        std::string_view policy;
    };
    constexpr Case cases[] = {
        { "http://127.0.0.1:18480",
            "default-src 'self'; connect-src 'self' http://* https://* http://127.0.0.1:18480; "
            "img-src 'self' data: http://* https://* http://127.0.0.1:18480; style-src 'self' 'unsafe-inline'; frame-src http://* https://*" },
        { "HTTPS://Servers.Example:8443/api/",
            "default-src 'self'; connect-src 'self' http://* https://* https://servers.example:8443; "
            "img-src 'self' data: http://* https://* https://servers.example:8443; style-src 'self' 'unsafe-inline'; frame-src http://* https://*" },
        { "http://[::1]:9000",
            "default-src 'self'; connect-src 'self' http://* https://* http://[::1]:9000; "
            "img-src 'self' data: http://* https://* http://[::1]:9000; style-src 'self' 'unsafe-inline'; frame-src http://* https://*" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(policy_admitting_site(PAGE_CONTENT_SECURITY_POLICY, c.site), c.policy);
    }
    // Only the two directives that name hosts change; scripts stay with the page's own hashes.
    EXPECT_EQ(policy_admitting_site("default-src 'self'; frame-src *", "http://127.0.0.1:1"), "default-src 'self'; frame-src *");
}

}
}
