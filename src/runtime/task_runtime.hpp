#pragma once

// The shared task runtime: a fixed set of workers for command tasks, and a pool of blocking
// threads that grows on demand up to a bound and shrinks when idle.
//
//   auto& rt = TaskRuntime::shared();
//   rt.spawn([] { /* short work */ });
//   rt.spawn_blocking([] { /* waits on a socket */ });

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorn {

using Task = std::function<void()>;

// Workers that live for the whole run and take tasks in order.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(WorkerPool const&) = delete;
    WorkerPool& operator=(WorkerPool const&) = delete;

    void submit(Task task);
    [[nodiscard]] std::size_t thread_count() const { return m_threads.size(); }

private:
    void run();

    std::mutex m_mutex; // guards m_queue and m_stopping
    std::condition_variable m_wake;
    std::deque<Task> m_queue;
    bool m_stopping { false };
    std::vector<std::thread> m_threads;
};

// Threads started when no idle one is free, up to `max_threads`; an idle thread ends after `idle_timeout`.
class BlockingPool {
public:
    BlockingPool(std::size_t max_threads, std::chrono::milliseconds idle_timeout);
    ~BlockingPool();
    BlockingPool(BlockingPool const&) = delete;
    BlockingPool& operator=(BlockingPool const&) = delete;

    // Throws std::system_error when the system starts no thread and none is live to take the task.
    void submit(Task task);
    [[nodiscard]] std::size_t live_threads();

private:
    void run();

    std::mutex m_mutex; // guards every member below
    std::condition_variable m_wake;
    std::condition_variable m_all_ended;
    std::deque<Task> m_queue;
    std::size_t m_live { 0 };
    std::size_t m_idle { 0 };
    bool m_stopping { false };
    std::size_t const m_max_threads;
    std::chrono::milliseconds const m_idle_timeout;
};

class TaskRuntime {
public:
    static constexpr std::size_t MAX_BLOCKING_THREADS = 512;
    static constexpr std::chrono::seconds BLOCKING_IDLE_TIMEOUT { 10 };

    // Created on first use; one worker per logical processor unless VORN_WORKER_THREADS says otherwise.
    static TaskRuntime& shared();

    void spawn(Task task) { m_workers.submit(std::move(task)); }
    void spawn_blocking(Task task) { m_blocking.submit(std::move(task)); }
    [[nodiscard]] std::size_t worker_count() const { return m_workers.thread_count(); }

private:
    explicit TaskRuntime(std::size_t workers);

    WorkerPool m_workers;
    BlockingPool m_blocking;
};

}
