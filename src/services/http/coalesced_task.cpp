#include "coalesced_task.hpp"

#include <algorithm>
#include <pthread.h>

namespace vorn::services::http {

Result<std::unique_ptr<CoalescedTask>> CoalescedTask::start(std::string const& thread_name, Clock::duration interval, std::function<void()> work)
{
    std::unique_ptr<CoalescedTask> task(new CoalescedTask(interval, std::move(work)));
    try {
        task->m_thread = std::thread([raw = task.get(), name = thread_name] { raw->run(name); });
    } catch (std::exception const& error) {
        return make_error(ErrorCode::Failed, "cannot start the thread " + thread_name + ": " + error.what());
    }
    return task;
}

CoalescedTask::CoalescedTask(Clock::duration interval, std::function<void()> work)
    : m_interval(interval)
    , m_work(std::move(work))
{
}

CoalescedTask::~CoalescedTask()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void CoalescedTask::request()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_requested)
            return;
        m_requested = true;
    }
    m_wake.notify_one();
}

void CoalescedTask::request_now()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_requested && m_urgent)
            return;
        m_requested = true;
        m_urgent = true;
    }
    m_wake.notify_one();
}

void CoalescedTask::run(std::string const& thread_name)
{
    pthread_setname_np(pthread_self(), thread_name.c_str());
    auto next_allowed = Clock::now();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_requested || m_stopping; });
        // A request after a quiet spell also waits an interval, so a burst that follows it is
        // served by one run, not by one at its start and one at its end.
        next_allowed = std::max(next_allowed, Clock::now() + m_interval);
        // Stopping cuts the wait short: what was requested runs now, not an interval later.
        m_wake.wait_until(lock, next_allowed, [&] { return m_urgent || m_stopping; });
        if (!m_requested)
            return;
        m_requested = false;
        m_urgent = false;
        lock.unlock();
        m_work();
        // Counted from the end, so slow work (a busy disk) cannot make the runs follow back to back.
        next_allowed = Clock::now() + m_interval;
        lock.lock();
    }
}

}
