#include "coalesced_task.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace vorn::services::http;
using namespace std::chrono_literals;

namespace {

bool eventually(auto done)
{
    auto end = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

}

TEST(CoalescedTask, RunsAtOnceThenOnceForAllRequestsOfAnInterval)
{
    std::atomic<int> runs { 0 };
    std::atomic<std::thread::id> ran_on;
    {
        // Longer than any test: only the end can serve what the first run left.
        auto task = CoalescedTask::start("vorn-test", 1h, [&] {
            ran_on = std::this_thread::get_id();
            ++runs;
        });
        ASSERT_TRUE(task);
        (*task)->request();
        ASSERT_TRUE(eventually([&] { return runs.load() == 1; }));
        for (int i = 0; i < 100; ++i)
            (*task)->request();
        EXPECT_EQ(runs.load(), 1);
    }
    EXPECT_EQ(runs.load(), 2);
    EXPECT_NE(ran_on.load(), std::this_thread::get_id());
}

TEST(CoalescedTask, EndsWithoutRunningWhenNothingIsLeft)
{
    struct Case {
        char const* name;
        int requests_before_the_first_run;
        int runs_at_end;
    };
    Case const cases[] = {
        { "never requested", 0, 0 },
        { "served before the end", 1, 1 },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.name);
        std::atomic<int> runs { 0 };
        {
            auto task = CoalescedTask::start("vorn-test", 1h, [&] { ++runs; });
            ASSERT_TRUE(task);
            for (int i = 0; i < test.requests_before_the_first_run; ++i)
                (*task)->request();
            ASSERT_TRUE(eventually([&] { return runs.load() == test.runs_at_end; }));
        }
        EXPECT_EQ(runs.load(), test.runs_at_end);
    }
}

TEST(CoalescedTask, AnUrgentRequestDoesNotWaitForTheInterval)
{
    std::atomic<int> runs { 0 };
    auto task = CoalescedTask::start("vorn-test", 1h, [&] { ++runs; });
    ASSERT_TRUE(task);
    (*task)->request();
    ASSERT_TRUE(eventually([&] { return runs.load() == 1; }));
    (*task)->request();
    (*task)->request_now();
    EXPECT_TRUE(eventually([&] { return runs.load() == 2; }));
    (*task)->request_now();
    EXPECT_TRUE(eventually([&] { return runs.load() == 3; }));
}

TEST(CoalescedTask, RunsAgainOnceTheIntervalHasPassed)
{
    std::atomic<int> runs { 0 };
    auto task = CoalescedTask::start("vorn-test", 20ms, [&] { ++runs; });
    ASSERT_TRUE(task);
    for (int expected = 1; expected <= 3; ++expected) {
        (*task)->request();
        ASSERT_TRUE(eventually([&] { return runs.load() == expected; })) << expected;
    }
}
