/*
 * Drives the opener through a fake host on a desktop without applications, and tells by the error
 * text how far each call got. Refusals must come back before any blocking job starts, while
 * admitted addresses must reach the handler lookup and fail there. No case expects a successful
 * launch.
 */
#include "services/opener/opener_service.hpp"
#include "services/test_support/fake_service_host.hpp"
#include "services/test_support/isolated_desktop.hpp"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::services::opener;
using vorn::services::testing::FakeServiceHost;

namespace {

// Spells the anchored pattern out in full, so a change to the rule has to be repeated here.
std::string const REFUSAL = "Scoped command argument at position 0 was found, but failed regex validation "
                            "^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)|(steam(china)?://\\w+)).+$";
std::string const NUL_REFUSAL = "Scoped command argument at position 0 was found, but holds a NUL character";

using namespace std::string_literals;

}

class OpenerServiceTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running with a service that has no host.
    void SetUp() override { ASSERT_TRUE(m_service.initialise(m_host)); }

    // Declared before the host, whose initialiser reads this desktop's root.
    services::testing::IsolatedDesktop m_desktop;
    FakeServiceHost m_host { m_desktop.root() };
    OpenerService m_service;
};

TEST_F(OpenerServiceTest, RefusesWithoutLaunching)
{
    struct Case {
        nlohmann::json args;
        std::string text;
    };
    Case const cases[] = {
        { { { "url", "file:///etc/passwd" } }, REFUSAL },
        { { { "url", "http://a" } }, REFUSAL },
        { { { "url", "tel:12345" }, { "with", "/usr/bin/xterm" } }, "opening with a chosen program is not supported" },
        // The rule admits these, but the handler would get only the text before the NUL, and
        // "http://a" is one the rule refuses on its own.
        { { { "url", "http://ab\0/after-nul"s } }, NUL_REFUSAL },
        { { { "url", "http://a\0x"s } }, NUL_REFUSAL },
        { { { "url", "steam://connect/127.0.0.1:27015\0+exec"s } }, NUL_REFUSAL },
        { { { "url", "mailto:someone@example.com\0"s } }, NUL_REFUSAL },
        { { { "url", "http://ab\0\n"s } }, REFUSAL },
        { nlohmann::json::object(), "missing url" },
        { { { "url", 5 } }, "missing url" },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.args.dump());
        auto answer = m_host.call(m_service, "open_url", test.args);
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().message, test.text);
    }
    // The fake host counts every job it was ever given, so one check after the loop covers all the
    // cases.
    EXPECT_EQ(m_host.blocking_jobs(), 0);
}

TEST_F(OpenerServiceTest, WhatTheRuleAdmitsGoesToTheDesktopWhichHasNoHandler)
{
    // The desktop seen here has no applications at all, so nothing real can open: an admitted
    // text reaches GIO and fails there, a refused one never gets that far.
    struct Case {
        char const* url;
        std::string text;
    };
    Case const cases[] = {
        { "tel:12345", "failed to open: no application is set to open tel: links" },
        { "mailto:someone@example.com", "failed to open: no application is set to open mailto: links" },
        { "steam://connect/127.0.0.1:27015", "failed to open: no application is set to open steam: links" },
        { "steamchina://rungameid/730", "failed to open: no application is set to open steamchina: links" },
        { "steam://", REFUSAL },
        { "javascript:alert(1)", REFUSAL },
        { "ftp://example.com/file", REFUSAL },
        { "tel:12345\nsecond", REFUSAL },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.url);
        auto answer = m_host.call(m_service, "open_url", { { "url", test.url } });
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().message, test.text);
    }
}

TEST_F(OpenerServiceTest, OtherCommandsOfTheGroupAreNotSupported)
{
    // The refusal names the command with its group, and the arguments are not looked at.
    auto answer = m_host.call(m_service, "open_path", { { "path", "/tmp" } });
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message, "Command plugin:opener|open_path is not supported on this platform");
}
