#include "app/context_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

namespace vorn::app {
namespace {

TEST(ContextThread, RunsOnAThreadWithTheAskedStack)
{
    auto outcome = run_on_thread<int>("test-thread", CONTEXT_THREAD_STACK, [] {
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        std::size_t size = 0;
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
        return static_cast<int>(size / 1024);
    });
    ASSERT_TRUE(std::holds_alternative<int>(outcome));
    EXPECT_GE(std::get<int>(outcome), 8 * 1024);
}

TEST(ContextThread, AFatalErrorIsReported)
{
    auto outcome = run_on_thread<int>("test-thread", CONTEXT_THREAD_STACK, []() -> int { throw std::runtime_error("no memory"); });
    ASSERT_TRUE(std::holds_alternative<ThreadPanicked>(outcome));
    EXPECT_EQ(std::get<ThreadPanicked>(outcome).report, "thread 'test-thread' panicked: no memory");
}

}
}
