/*
 * Exercises the task's timing through a run counter that its worker thread raises. Most cases use
 * an interval of an hour, so a run seen during the test must come from an urgent request or from
 * the task's end, not from the clock.
 */
#include "coalesced_task.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace vorn::services::http;
using namespace std::chrono_literals;

namespace {

// Polls until `done` holds and gives up after 30 seconds, so a run that never comes fails the test
// rather than hanging it.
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

TEST(CoalescedTask, ServesEveryRequestOfAnIntervalByOneRunOnItsOwnThread)
{
    // Declared outside the task's scope because its destructor may still run the work, which
    // writes to both.
    std::atomic<int> runs { 0 };
    std::atomic<std::thread::id> ran_on;
    {
        // Longer than any test: a request waits for it, so only the end serves them.
        auto task = CoalescedTask::start("vorn-test", 1h, [&] {
            ran_on = std::this_thread::get_id();
            ++runs;
        });
        ASSERT_TRUE(task);
        for (int i = 0; i < 100; ++i)
            (*task)->request();
        EXPECT_EQ(runs.load(), 0);
    }
    // The destructor has joined the thread, so the count is final and needs no polling.
    EXPECT_EQ(runs.load(), 1);
    EXPECT_NE(ran_on.load(), std::this_thread::get_id());
}

TEST(CoalescedTask, EndsWithOneRunForWhatIsStillRequested)
{
    struct Case {
        char const* name;
        bool requested;
        bool served_before_the_end;
        // Counts runs over the task's whole life, so a request already served must not be run
        // again at the end.
        int runs_at_end;
    };
    Case const cases[] = {
        { "never requested", false, false, 0 },
        { "requested and waiting", true, false, 1 },
        { "served before the end", true, true, 1 },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.name);
        std::atomic<int> runs { 0 };
        {
            auto task = CoalescedTask::start("vorn-test", 1h, [&] { ++runs; });
            ASSERT_TRUE(task);
            if (test.requested)
                (*task)->request();
            if (test.served_before_the_end) {
                (*task)->request_now();
                ASSERT_TRUE(eventually([&] { return runs.load() == 1; }));
            }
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
    (*task)->request_now();
    // Waiting here keeps the next pair of requests from merging into this run.
    ASSERT_TRUE(eventually([&] { return runs.load() == 1; }));
    (*task)->request();
    (*task)->request_now();
    EXPECT_TRUE(eventually([&] { return runs.load() == 2; }));
    (*task)->request_now();
    // An urgent request needs no plain one before it.
    EXPECT_TRUE(eventually([&] { return runs.load() == 3; }));
}

TEST(CoalescedTask, RunsAgainOnceTheIntervalHasPassed)
{
    std::atomic<int> runs { 0 };
    auto task = CoalescedTask::start("vorn-test", 20ms, [&] { ++runs; });
    ASSERT_TRUE(task);
    for (int expected = 1; expected <= 3; ++expected) {
        (*task)->request();
        // The worker clears the request before it runs the work, so a request made after the count
        // rises is a new one.
        ASSERT_TRUE(eventually([&] { return runs.load() == expected; })) << expected;
    }
}
