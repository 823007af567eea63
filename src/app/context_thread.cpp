/*
 * Runs a closure on a new thread and sorts its end into three outcomes: a value, a failed start or
 * a panic. The shared ThreadState lives on the caller's stack, which holds because run_on_thread
 * joins the thread before it reads the state or returns.
 */
#include "app/context_thread.hpp"

#include "app/app_context.hpp"

#include <cstring>
#include <exception>
#include <pthread.h>

namespace vorn::app {

namespace {

template<class T>
struct ThreadState {
    std::function<T()> body;
    std::string name;
    std::optional<T> result;
    std::string panic;
};

template<class T>
void* thread_main(void* raw)
{
    auto* state = static_cast<ThreadState<T>*>(raw);
    // Linux takes at most 15 characters plus the terminator and rejects a longer name outright.
    pthread_setname_np(pthread_self(), state->name.substr(0, 15).c_str());
    try {
        state->result.emplace(state->body());
    } catch (std::exception const& e) {
        state->panic = "thread '" + state->name + "' panicked: " + e.what();
    } catch (...) {
        state->panic = "thread '" + state->name + "' panicked";
    }
    return nullptr;
}

}

template<class T>
ThreadOutcome<T> run_on_thread(char const* name, std::size_t stack_size, std::function<T()> body)
{
    ThreadState<T> state { std::move(body), name, std::nullopt, {} };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // pthread calls return their error number instead of setting errno, so rc carries the first
    // failure to strerror.
    int rc = pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread {};
    if (rc == 0)
        rc = pthread_create(&thread, &attributes, &thread_main<T>, &state);
    pthread_attr_destroy(&attributes);
    if (rc != 0)
        return ThreadStartFailed { std::strerror(rc) };
    pthread_join(thread, nullptr);
    if (!state.result)
        return ThreadPanicked { state.panic };
    return std::move(*state.result);
}

// The template body is visible here alone, so each further T needs its own line to link.
template ThreadOutcome<AppContext> run_on_thread<AppContext>(char const*, std::size_t, std::function<AppContext()>);
template ThreadOutcome<int> run_on_thread<int>(char const*, std::size_t, std::function<int()>);

}
