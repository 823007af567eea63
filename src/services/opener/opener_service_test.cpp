#include "services/opener/open_rule.hpp"
#include "services/opener/opener_service.hpp"
#include "services/test_support/fake_service_host.hpp"
#include "services/test_support/isolated_desktop.hpp"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::services::opener;
using vorn::services::testing::FakeServiceHost;

namespace {

std::string const REFUSAL = "Scoped command argument at position 0 was found, but failed regex validation "
                            "^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)|(steam(china)?://\\w+)).+$";

}

TEST(ShellOpenRule, AdmitsAndRefusesWhatTheRuleSays)
{
    struct Case {
        char const* text;
        bool admitted;
    };
    Case const cases[] = {
        { "steam://connect/1.2.3.4:27015", true },
        { "steamchina://rungameid/730", true },
        { "https://example.com/page", true },
        { "http://ab", true },
        { "mailto:someone@example.com", true },
        { "tel:12345", true },
        { "https://\u670d\u52a1\u5668.cn/", true },
        { "steam://", false },
        { "http://a", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com/file", false },
        { "https://example.com/\nsecond line", false },
        { "https://example.com/\n", false },
        { "xhttps://example.com", false },
        { "", false },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.text);
        auto checked = check_open_rule(test.text);
        EXPECT_EQ(static_cast<bool>(checked), test.admitted);
        if (!checked) {
            EXPECT_EQ(checked.error().message, REFUSAL);
        }
    }
}

class OpenerServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_service.initialise(m_host)); }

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
        { nlohmann::json::object(), "missing url" },
        { { { "url", 5 } }, "missing url" },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.args.dump());
        auto answer = m_host.call(m_service, "open_url", test.args);
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().message, test.text);
    }
    EXPECT_EQ(m_host.blocking_jobs(), 0);
}

TEST_F(OpenerServiceTest, NoHandlerForTheSchemeIsAnError)
{
    // The desktop seen here has no applications at all, so nothing real can open.
    for (char const* url : { "tel:12345", "steam://connect/127.0.0.1:27015" }) {
        SCOPED_TRACE(url);
        auto answer = m_host.call(m_service, "open_url", { { "url", url } });
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().message.rfind("failed to open: ", 0), 0u) << answer.error().message;
    }
}

TEST_F(OpenerServiceTest, OtherCommandsOfTheGroupAreNotSupported)
{
    auto answer = m_host.call(m_service, "open_path", { { "path", "/tmp" } });
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message, "not supported on this platform");
}
