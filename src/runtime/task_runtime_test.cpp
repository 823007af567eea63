/*
 * Exercises both pools with real threads: draining on destruction, growth up to the bound, idle
 * shutdown and survival of a throwing task.
 */
#include "runtime/task_runtime.hpp"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <latch>

namespace vorn {
namespace {

TEST(WorkerPool, RunsEveryTask)
{
    std::atomic<int> done { 0 };
    {
        WorkerPool pool(2);
        for (int i = 0; i < 100; ++i)
            pool.submit([&] { ++done; });
    }
    // The pool's destructor has run the whole queue by the end of the inner scope.
    EXPECT_EQ(done.load(), 100);
}

TEST(BlockingPool, GrowsForBlockedTasksUpToItsBound)
{
    BlockingPool pool(4, std::chrono::milliseconds(50));
    std::latch started(4);
    std::promise<void> release;
    auto gate = release.get_future().share();
    std::atomic<int> done { 0 };
    for (int i = 0; i < 6; ++i)
        pool.submit([&, gate] {
            started.count_down();
            gate.wait();
            ++done;
        });
    started.wait(); // four run at once although each blocks
    EXPECT_EQ(pool.live_threads(), 4U);
    release.set_value();
    // The tasks use locals declared after the pool, which are destroyed before it, so all six must
    // finish first. The two that stayed queued run once a thread is free.
    while (done.load() < 6)
        std::this_thread::yield();
}

TEST(BlockingPool, IdleThreadsEnd)
{
    BlockingPool pool(8, std::chrono::milliseconds(20));
    std::promise<void> ran;
    pool.submit([&] { ran.set_value(); });
    ran.get_future().wait();
    while (pool.live_threads() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SUCCEED();
}

TEST(BlockingPool, ThrowingTaskKeepsThePoolAlive)
{
    BlockingPool pool(1, std::chrono::milliseconds(50));
    pool.submit([] { throw 1; });
    std::promise<void> ran;
    // With a bound of one, this task can run only if the throw neither ended the process nor
    // blocked the pool's single slot.
    pool.submit([&] { ran.set_value(); });
    EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

}
}
