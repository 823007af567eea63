/*
 * Runs submitted tasks on two kinds of thread pool, each with a mutex-guarded queue and a
 * condition variable. Tasks run with the lock released, so they can submit further work to the
 * same pool. Both destructors let the threads empty the queue before they return; WorkerPool joins
 * its threads, while BlockingPool detaches them and waits for its live count to reach zero.
 */
#include "runtime/task_runtime.hpp"

#include <cstdlib>
#include <string>

namespace vorn {

namespace {

// A task must not take its thread down; a failing task reports through its own answer path.
void run_guarded(Task& task) noexcept
{
    // An exception leaving a thread's function would end the whole process.
    try {
        task();
    } catch (...) {
    }
}

std::size_t configured_workers()
{
    if (char const* text = std::getenv("VORN_WORKER_THREADS")) {
        char* end = nullptr;
        auto value = std::strtoul(text, &end, 10);
        // The entire text must be a number from 1 to 1024: "8" is taken, while "8x", "0" and
        // "2000" fall back to the core count.
        if (end != text && *end == '\0' && value > 0 && value <= 1024)
            return value;
    }
    auto cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

}

WorkerPool::WorkerPool(std::size_t threads)
{
    m_threads.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void WorkerPool::submit(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void WorkerPool::run()
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Empty after the wait means stopping; tasks still queued at shutdown are run first.
            if (m_queue.empty())
                return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        run_guarded(task);
    }
}

BlockingPool::BlockingPool(std::size_t max_threads, std::chrono::milliseconds idle_timeout)
    : m_max_threads(max_threads)
    , m_idle_timeout(idle_timeout)
{
}

BlockingPool::~BlockingPool()
{
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    m_wake.notify_all();
    m_all_ended.wait(lock, [this] { return m_live == 0; });
}

void BlockingPool::submit(Task task)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(task));
    // The queue already includes the new task. With one idle thread and an earlier task it has not
    // yet picked up, 1 >= 2 is false, so another thread is started.
    if (m_idle >= m_queue.size()) {
        m_wake.notify_one();
        return;
    }
    if (m_live < m_max_threads) {
        ++m_live;
        try {
            std::thread([this] { run(); }).detach();
        } catch (...) {
            // The system refused a thread: the count must not claim it, and with no thread at all
            // the task would wait forever, so the caller learns at once.
            --m_live;
            if (m_live == 0) {
                // The lock has been held since push_back, so the last entry is still this task.
                m_queue.pop_back();
                throw;
            }
        }
    }
}

std::size_t BlockingPool::live_threads()
{
    std::lock_guard lock(m_mutex);
    return m_live;
}

void BlockingPool::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_queue.empty()) {
            ++m_idle;
            bool woke = m_wake.wait_for(lock, m_idle_timeout, [this] { return m_stopping || !m_queue.empty(); });
            --m_idle;
            // wait_for returns the predicate's value, so a task that arrives right at the time-out
            // is still taken.
            if (!woke || m_queue.empty())
                break;
        }
        Task task = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        run_guarded(task);
        lock.lock();
    }
    --m_live;
    // Notifying under the lock keeps the destructor from finishing, and destroying the condition
    // variable, during this call.
    if (m_live == 0)
        m_all_ended.notify_all();
}

TaskRuntime::TaskRuntime(std::size_t workers)
    : m_workers(workers)
    , m_blocking(MAX_BLOCKING_THREADS, BLOCKING_IDLE_TIMEOUT)
{
}

TaskRuntime& TaskRuntime::shared()
{
    // Lives until the process exits; the shell ends the process with the loop.
    static auto* runtime = new TaskRuntime(configured_workers());
    return *runtime;
}

}
