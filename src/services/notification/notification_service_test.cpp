/*
 * Drives the service through a fake host on an isolated desktop, checking the permission flag, the
 * errors for failed and malformed calls, and the text of the page script. The fixture initialises
 * a new service for each of its tests, so a permission granted in one does not carry over to
 * another.
 */
#include "services/notification/notification_service.hpp"
#include "services/test_support/fake_service_host.hpp"
#include "services/test_support/isolated_desktop.hpp"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::services::notification;
using vorn::services::testing::FakeServiceHost;

class NotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_service.initialise(m_host)); }

    // Declared before m_host, whose initialiser calls m_desktop.root(); members are built in
    // declaration order.
    services::testing::IsolatedDesktop m_desktop;
    FakeServiceHost m_host { m_desktop.root() };
    NotificationService m_service;
};

TEST_F(NotificationServiceTest, PermissionIsGrantedOnceRequested)
{
    EXPECT_EQ(*m_host.call(m_service, "is_permission_granted", nlohmann::json::object()), false);
    EXPECT_EQ(*m_host.call(m_service, "request_permission", nlohmann::json::object()), "granted");
    EXPECT_EQ(*m_host.call(m_service, "is_permission_granted", nlohmann::json::object()), true);
}

TEST_F(NotificationServiceTest, WithoutASessionBusNotifyFailsVisibly)
{
    // The isolated desktop points the session bus at a socket that does not exist.
    auto answer = m_host.call(m_service, "notify", { { "title", "Map changed" }, { "body", "de_dust2 on Server 1" }, { "icon", "/favicon.ico" } });
    ASSERT_FALSE(answer);
    // rfind with position 0 matches at the start alone, making this a prefix check. The prefix
    // shows that the call got past libnotify setup, whose own failures read "notifications are not
    // available".
    EXPECT_EQ(answer.error().message.rfind("notification failed: ", 0), 0u) << answer.error().message;
}

TEST_F(NotificationServiceTest, RefusesBadCallsWithoutTouchingTheBus)
{
    auto untitled = m_host.call(m_service, "notify", { { "body", "no title" } });
    ASSERT_FALSE(untitled);
    EXPECT_EQ(untitled.error().message, "missing title");
    auto other = m_host.call(m_service, "register_action_types", nlohmann::json::object());
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().message, "Command plugin:notification|register_action_types is not supported on this platform");
    // Both calls were answered before reaching spawn_blocking, so the host counted no jobs.
    EXPECT_EQ(m_host.blocking_jobs(), 0);
}

TEST(NotificationPageScript, ReplacesTheConstructorAndAsksTheService)
{
    // Needs no initialise, as page_script returns a constant and does not use the host.
    NotificationService service;
    auto script = service.page_script();
    for (char const* needed : { "plugin:notification|", "'is_permission_granted'", "'request_permission'", "'notify'", "'default'", "'denied'" })
        EXPECT_NE(script.find(needed), std::string::npos) << needed;
}
