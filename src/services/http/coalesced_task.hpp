#pragma once

// Work that many events ask for but that needs doing only once for all of them, on a thread of its
// own, at most once an interval.
//
//   auto saver = CoalescedTask::start("vorn-cookies", std::chrono::milliseconds(500), [&] { save(); });
//   (*saver)->request();       // cheap, any thread: the work runs within the interval, once for every request until then
//   (*saver)->request_now();   // the same, without waiting for the interval to end
//   saver->reset();            // runs the work once more when requested since its last run, then ends
//
// A request runs an interval after it is made, or after the last run's end if that is later; every
// request until then is served by that one run.

#include "common/error.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vorn::services::http {

class CoalescedTask {
public:
    using Clock = std::chrono::steady_clock;

    // `work` must not throw; `thread_name` is at most 15 characters.
    [[nodiscard]] static Result<std::unique_ptr<CoalescedTask>> start(std::string const& thread_name, Clock::duration interval, std::function<void()> work);
    ~CoalescedTask();
    CoalescedTask(CoalescedTask const&) = delete;
    CoalescedTask& operator=(CoalescedTask const&) = delete;

    void request();
    void request_now();

private:
    CoalescedTask(Clock::duration interval, std::function<void()> work);
    void run(std::string const& thread_name);

    Clock::duration const m_interval;
    std::function<void()> const m_work;
    std::mutex m_mutex; // guards the three flags
    std::condition_variable m_wake;
    bool m_requested { false };
    bool m_urgent { false };
    bool m_stopping { false };
    std::thread m_thread;
};

}
