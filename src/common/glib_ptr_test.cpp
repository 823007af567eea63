/*
 * Checks reference counting, signal connections and main-loop dispatch against real GLib objects.
 * Weak references count the objects that go away, so a reference kept too long shows as a count
 * that is too low. The signal tests emit "notify" by hand with a param spec made for the purpose,
 * and the last test lets its own thread stand in for the event loop.
 */
#include "common/glib_ptr.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace vorn {
namespace {

// Counts finalizations of the objects it watches.
struct Finalized {
    static void count(gpointer data, GObject*) { ++*static_cast<int*>(data); }
    GObject* watch(GObject* object)
    {
        // A weak reference does not keep the object alive. GLib keeps the address of `times`, so
        // this counter must stay in place and outlive the objects it watches.
        g_object_weak_ref(object, count, &times);
        return object;
    }
    int times { 0 };
};

TEST(GlibPtr, AdoptsOneReferenceAndRefAddsOne)
{
    Finalized finalized;
    auto* object = finalized.watch(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
    {
        GObjectPtr<GObject> adopted(object);
        auto second = GObjectPtr<GObject>::ref(object);
        // Two references exist here; dropping one leaves the other, so the count must still be 0.
        adopted.reset();
        EXPECT_EQ(finalized.times, 0);
        GObjectPtr<GObject> moved(std::move(second));
        EXPECT_EQ(moved.get(), object);
    }
    EXPECT_EQ(finalized.times, 1);

    auto* handed = finalized.watch(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
    GObjectPtr<GObject> owner(handed);
    // release() empties `owner` without an unref, so the count moves from 1 to 2 only at
    // taker.reset().
    GObjectPtr<GObject> taker(owner.release());
    EXPECT_FALSE(owner);
    taker.reset();
    EXPECT_EQ(finalized.times, 2);
}

TEST(GlibPtr, RefSinkOwnsAFloatingObject)
{
    Finalized finalized;
    // The object starts with one floating reference. Sinking claims that one and adds none, so a
    // single unref at the end of the block finalizes it.
    auto* floating = finalized.watch(G_OBJECT(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr)));
    ASSERT_TRUE(g_object_is_floating(floating));
    {
        auto owned = ref_sink(floating);
        EXPECT_FALSE(g_object_is_floating(owned.get()));
    }
    EXPECT_EQ(finalized.times, 1);
}

TEST(SignalConnections, HandlersEndWithTheListAndTheirCapturesWithThem)
{
    GObjectPtr<GObject> object(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
    auto* spec = g_param_spec_int("x", "x", "x", 0, 1, 0, G_PARAM_READWRITE);
    auto capture = std::make_shared<int>(0);
    {
        SignalConnections connections;
        connections.connect<void(GObject*, GParamSpec*)>(object.get(), "notify", [capture](GObject*, GParamSpec*) { ++*capture; });
        g_signal_emit_by_name(object.get(), "notify", spec);
        EXPECT_EQ(*capture, 1);
        // One count is the local pointer, the other the copy inside the connected callable.
        // Disconnecting deletes the callable, which brings it back to 1 below.
        EXPECT_EQ(capture.use_count(), 2);
    }
    g_signal_emit_by_name(object.get(), "notify", spec);
    EXPECT_EQ(*capture, 1);
    EXPECT_EQ(capture.use_count(), 1);
    // The spec still has its floating reference: sinking claims it, and the unref then frees the
    // spec.
    g_param_spec_unref(g_param_spec_ref_sink(spec));
}

TEST(SignalConnections, DisconnectFromLetsGoOfOneInstancesHandlersOnly)
{
    GObjectPtr<GObject> first(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
    GObjectPtr<GObject> second(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
    auto* spec = g_param_spec_int("x", "x", "x", 0, 1, 0, G_PARAM_READWRITE);
    int firsts = 0;
    int seconds = 0;
    SignalConnections connections;
    // Two handlers on one instance, so removing just the first match would leave `firsts` at 1.
    for (int i = 0; i < 2; ++i)
        connections.connect<void(GObject*, GParamSpec*)>(first.get(), "notify", [&](GObject*, GParamSpec*) { ++firsts; });
    connections.connect<void(GObject*, GParamSpec*)>(second.get(), "notify", [&](GObject*, GParamSpec*) { ++seconds; });
    connections.disconnect_from(first.get());
    g_signal_emit_by_name(first.get(), "notify", spec);
    g_signal_emit_by_name(second.get(), "notify", spec);
    EXPECT_EQ(firsts, 0);
    EXPECT_EQ(seconds, 1);
    // The instance may go before the list: nothing of it is left to disconnect.
    first.reset();
    connections.disconnect_all();
    g_signal_emit_by_name(second.get(), "notify", spec);
    EXPECT_EQ(seconds, 1);
    g_param_spec_unref(g_param_spec_ref_sink(spec));
}

TEST(InvokeOnMain, RunsAtOnceOnTheLoopsThreadAndLaterFromAnother)
{
    // invoke_on_main runs work directly only when the calling thread owns the default context;
    // without this the first call would be queued and `at_once` stay false.
    ASSERT_TRUE(g_main_context_acquire(nullptr));
    auto loop_thread = std::this_thread::get_id();
    bool at_once = false;
    // Move-only work is taken as it is.
    struct MoveOnly {
        explicit MoveOnly(int held)
            : value(held)
        {
        }
        MoveOnly(MoveOnly&&) = default;
        MoveOnly(MoveOnly const&) = delete;
        int value;
    };
    invoke_on_main([&, owned = MoveOnly(1)] { at_once = owned.value == 1; });
    EXPECT_TRUE(at_once);

    std::thread::id ran_on;
    bool ran = false;
    // This thread does not own the context, so the work becomes an idle source. Joining first
    // means the check of `ran` cannot race with the queuing.
    std::thread([&] { invoke_on_main([&] { ran_on = std::this_thread::get_id(), ran = true; }); }).join();
    EXPECT_FALSE(ran);
    while (!ran)
        g_main_context_iteration(nullptr, TRUE);
    EXPECT_EQ(ran_on, loop_thread);
    g_main_context_release(nullptr);
}

}
}
