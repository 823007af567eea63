/*
 * Runs the service against a fake host that only records exit and restart requests, so the tests
 * can check what was asked for without ending the test process.
 */
#include "services/process/process_service.hpp"
#include "services/test_support/fake_service_host.hpp"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::services::process;
using vorn::services::testing::FakeServiceHost;

class ProcessServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_service.initialise(m_host)); }

    // The path need not exist: the host only stores it, and this service does not ask for it.
    FakeServiceHost m_host { "/nonexistent" };
    ProcessService m_service;
};

TEST_F(ProcessServiceTest, RestartAsksTheLoopToRestart)
{
    auto answer = m_host.call(m_service, "restart", nlohmann::json::object());
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->is_null());
    EXPECT_EQ(m_host.restarts(), 1);
    // Exit and restart are recorded apart, so an empty exit code shows that restart did not also
    // request an exit.
    EXPECT_FALSE(m_host.exit_code());
}

TEST_F(ProcessServiceTest, ExitEndsWithTheGivenCode)
{
    ASSERT_TRUE(m_host.call(m_service, "exit", { { "code", 3 } }));
    EXPECT_EQ(m_host.exit_code(), 3);
}

TEST_F(ProcessServiceTest, ABadCodeEndsNothing)
{
    // One case for each reason to refuse: a numeric string, a fraction, and an integer
    // (1099511627776) beyond the range of int.
    for (auto const& code : { nlohmann::json("3"), nlohmann::json(1.5), nlohmann::json(1LL << 40) }) {
        SCOPED_TRACE(code.dump());
        auto answer = m_host.call(m_service, "exit", { { "code", code } });
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().message, "exit code must be an integer");
    }
    EXPECT_FALSE(m_host.exit_code());
    // Checked after all three calls, so a request made by any one of them would show.
    EXPECT_EQ(m_host.restarts(), 0);
}
