/*
 * Checks run_on_thread on real threads: the stack size it sets, the value it brings back and the
 * report it makes of an exception.
 */
#include "app/context_thread.hpp"

#include "app/app_context.hpp"
#include "app/placeholder_assets.hpp"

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
        // In KiB the size fits an int, one of the two instantiated types.
        return static_cast<int>(size / 1024);
    });
    ASSERT_TRUE(std::holds_alternative<int>(outcome));
    // At least 8192 KiB, since the system may round the size up.
    EXPECT_GE(std::get<int>(outcome), 8 * 1024);
}

TEST(ContextThread, BuildsTheContextFromTheAssetsItOwns)
{
    std::shared_ptr<shell::AssetServer const> assets = make_placeholder_assets(std::string(CONTENT_SECURITY_POLICY));
    // Taken before the move empties `assets`, so the context can be shown to hold the very same
    // object.
    auto const* table = assets.get();
    auto outcome = run_on_thread<AppContext>(CONTEXT_THREAD_NAME, CONTEXT_THREAD_STACK,
        [assets = std::move(assets)]() mutable { return make_app_context(std::move(assets)); });
    ASSERT_TRUE(std::holds_alternative<AppContext>(outcome));
    EXPECT_EQ(std::get<AppContext>(outcome).assets.get(), table);
}

TEST(ContextThread, AFatalErrorIsReported)
{
    auto outcome = run_on_thread<int>("test-thread", CONTEXT_THREAD_STACK, []() -> int { throw std::runtime_error("no memory"); });
    ASSERT_TRUE(std::holds_alternative<ThreadPanicked>(outcome));
    EXPECT_EQ(std::get<ThreadPanicked>(outcome).report, "thread 'test-thread' panicked: no memory");
}

}
}
