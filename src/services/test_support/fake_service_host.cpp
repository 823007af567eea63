/*
 * Stands in for the shell's host: blocking jobs run on real threads, main-thread work runs at
 * once, and exit or restart requests are only recorded. One mutex guards the threads and the
 * recorded values, because jobs may touch them while a test reads them. The call helper turns the
 * service's asynchronous reply into a returned result.
 */
#include "fake_service_host.hpp"

#include <condition_variable>
#include <memory>

namespace vorn::services::testing {

FakeServiceHost::FakeServiceHost(std::filesystem::path data_dir)
    : m_data_dir(std::move(data_dir))
{
}

FakeServiceHost::~FakeServiceHost()
{
    // The threads are moved out so that joining happens without the mutex; a job that still asks
    // for an exit or restart would otherwise deadlock with this destructor.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        threads.swap(m_threads);
    }
    for (auto& thread : threads)
        thread.join();
}

void FakeServiceHost::spawn_blocking(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    // The thread starts at once and stays in the list after it finishes, which makes the list's
    // size the number of jobs ever started.
    m_threads.emplace_back(std::move(work));
}

void FakeServiceHost::post_to_main(std::function<void()> work)
{
    // Runs on the caller's thread before returning, so the caller must not hold a lock that the
    // work takes.
    work();
}

void FakeServiceHost::request_exit(int code)
{
    std::lock_guard lock(m_mutex);
    m_exit_code = code;
}

void FakeServiceHost::request_restart()
{
    std::lock_guard lock(m_mutex);
    ++m_restarts;
}

std::optional<int> FakeServiceHost::exit_code() const
{
    std::lock_guard lock(m_mutex);
    return m_exit_code;
}

int FakeServiceHost::restarts() const
{
    std::lock_guard lock(m_mutex);
    return m_restarts;
}

int FakeServiceHost::blocking_jobs() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_threads.size());
}

Result<nlohmann::json> FakeServiceHost::call(shell::ServicePlugin& service, std::string command, nlohmann::json args, std::vector<int> scopes, std::chrono::seconds wait)
{
    struct Slot {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result<nlohmann::json>> answer;
        int replies { 0 };
    };
    // Shared with the reply callback, so an answer that comes after the timeout still writes to
    // live memory.
    auto slot = std::make_shared<Slot>();
    shell::ServiceCall call { std::move(command), std::move(args), "main", "vorn://app/index.html", std::move(scopes) };
    // The service may reply from inside handle, so the slot's mutex must not be held across this
    // call.
    service.handle(std::move(call), [slot](Result<nlohmann::json> answer) {
        std::lock_guard lock(slot->mutex);
        if (slot->replies++ == 0)
            slot->answer = std::move(answer);
        slot->done.notify_all();
    });
    std::unique_lock lock(slot->mutex);
    // The predicate also covers an answer that came before the wait began, whose notification
    // nobody heard.
    if (!slot->done.wait_for(lock, wait, [&] { return slot->answer.has_value(); }))
        return make_error(ErrorCode::Timeout, "the service did not answer");
    if (slot->replies != 1)
        return make_error(ErrorCode::Failed, "the service answered more than once");
    return *slot->answer;
}

}
