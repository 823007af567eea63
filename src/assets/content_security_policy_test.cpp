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

}
}
