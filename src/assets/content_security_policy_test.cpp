/*
 * Pins the exact text of edited policies, since the order of directives and sources is part of
 * what the functions promise. The first two tests cover script sources, added as a new directive
 * or appended to an existing one. The other three cover origins: addresses that change nothing,
 * single addresses with ports, and pairs that may repeat.
 */
#include "assets/content_security_policy.hpp"

#include <array>
#include <gtest/gtest.h>

namespace vorn::assets {
namespace {

// Stand for script hashes; the functions append sources as text, so these need not be real
// digests.
constexpr std::array<std::string_view, 2> k_sources = { "'sha256-AAA='", "'sha256-BBB='" };

TEST(ContentSecurityPolicy, AddsScriptSrcWithSelfAndTheSources)
{
    // The configured policy has no script-src, so the new directive goes at the end with 'self'
    // ahead of the sources.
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
    // An existing script-src is extended in place and keeps its spelling, even in capitals, and
    // gets no extra 'self'. A longer name such as script-src-elem does not count as one, and empty
    // directives disappear in the joining.
    constexpr Case cases[] = {
        { "script-src 'self' https://cdn.test; img-src *", "script-src 'self' https://cdn.test 'sha256-AAA=' 'sha256-BBB='; img-src *" },
        { "SCRIPT-SRC 'none'", "SCRIPT-SRC 'none' 'sha256-AAA=' 'sha256-BBB='" },
        { "script-src-elem 'self'", "script-src-elem 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='" },
        { "default-src 'self';; ", "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='" },
        { "", "script-src 'self' 'sha256-AAA=' 'sha256-BBB='" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.configured);
        EXPECT_EQ(page_security_policy(c.configured, k_sources), c.policy);
    }
}

TEST(ContentSecurityPolicy, ASiteWithoutAPortOfItsOwnKeepsThePolicyByteForByte)
{
    // Writing the default port out, as in ":443" for https or ":80" for http, must count the same
    // as leaving it off, and text that is no address is skipped without an error.
    for (auto site : { "https://servers.vorn.example", "https://servers.vorn.example:443", "http://127.0.0.1:80/", "not a url", "" }) {
        SCOPED_TRACE(site);
        std::array<std::string_view, 1> addresses { site };
        EXPECT_EQ(policy_admitting_origins(PAGE_CONTENT_SECURITY_POLICY, addresses), PAGE_CONTENT_SECURITY_POLICY);
    }
}

TEST(ContentSecurityPolicy, ASiteOnAPortOfItsOwnIsAdmittedForPicturesAndRequests)
{
    struct Case {
        std::string_view site;
        std::string_view policy;
    };
    // Each origin appears twice in the result, once per extended directive. The cases also show
    // the path dropped, the scheme and host in lower case, and the brackets of an IPv6 host kept.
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
    for (auto const& c : cases) {
        SCOPED_TRACE(c.site);
        std::array<std::string_view, 1> addresses { c.site };
        EXPECT_EQ(policy_admitting_origins(PAGE_CONTENT_SECURITY_POLICY, addresses), c.policy);
    }
    // Only the two directives that name hosts change; scripts stay with the page's own hashes.
    std::array<std::string_view, 1> one { "http://127.0.0.1:1" };
    // The address has a port, so the early return is not taken; the policy stays the same because
    // it has neither img-src nor connect-src to extend.
    EXPECT_EQ(policy_admitting_origins("default-src 'self'; frame-src *", one), "default-src 'self'; frame-src *");
}

TEST(ContentSecurityPolicy, TheSiteAndTheForumOnPortsOfTheirOwnAreAdmittedEachOnce)
{
    // Holds the sources expected after the existing ones, with a leading space, so an empty text
    // means no change.
    struct Case {
        std::array<std::string_view, 2> addresses;
        std::string_view sources;
    };
    // The fourth pair differs in case and path but is one origin, so it is added a single time. In
    // the mixed pairs, the address on its default port drops out whichever place it has.
    constexpr Case cases[] = {
        { { "http://127.0.0.1:18480", "http://127.0.0.1:18481" }, " http://127.0.0.1:18480 http://127.0.0.1:18481" },
        { { "https://servers.vorn.example", "http://127.0.0.1:18481/" }, " http://127.0.0.1:18481" },
        { { "http://127.0.0.1:18480", "https://forum.vorn.example" }, " http://127.0.0.1:18480" },
        { { "http://127.0.0.1:18480", "HTTP://127.0.0.1:18480/forum" }, " http://127.0.0.1:18480" },
        { { "https://servers.vorn.example", "https://forum.vorn.example" }, "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.addresses[0]) + " " + std::string(c.addresses[1]));
        // The same added sources go into both directives, so each case has to state them just
        // once.
        auto want = std::string("default-src 'self'; connect-src 'self' http://* https://*") + std::string(c.sources)
            + "; img-src 'self' data: http://* https://*" + std::string(c.sources)
            + "; style-src 'self' 'unsafe-inline'; frame-src http://* https://*";
        EXPECT_EQ(policy_admitting_origins(PAGE_CONTENT_SECURITY_POLICY, c.addresses), want);
    }
}

}
}
