/*
 * Plays the main thread with one worker: work enters a queue, the worker runs it in order without
 * holding the mutex, and drain waits for the idle signal. Operations such as navigate take the
 * mutex, count a wrong-thread call, apply a planned failure, look up the window and then log.
 * m_mutex is not recursive, so record, maybe_fail and check_thread rely on the caller holding it.
 */
#include "browser/test_support/fake_app_handle.hpp"

#include <future>

namespace vorn::testing {

// m_thread is declared last, so the mutex, queue and flags exist before run uses them.
FakeAppHandle::FakeAppHandle()
    : m_thread([this] { run(); })
{
}

FakeAppHandle::~FakeAppHandle()
{
    // Posted work may hold the last owner, and let go of it on the main thread itself, which
    // cannot join itself: it leaves the thread to end its loop once that work is gone.
    if (std::this_thread::get_id() == m_thread.get_id()) {
        *m_ended_on_main = true;
        // Destroying a joinable std::thread ends the process, hence the detach. Items still queued
        // are destroyed unrun with m_queue.
        m_thread.detach();
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // run returns only when the queue is empty, so work already queued still runs before the join
    // ends.
    m_thread.join();
}

void FakeAppHandle::run()
{
    bool ended = false;
    m_ended_on_main = &ended;
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            work = std::move(m_queue.front());
            m_queue.pop_front();
            // Set under the same lock as the pop; otherwise drain could see an empty queue while
            // this item has yet to run.
            m_busy = true;
        }
        work();
        // Destroys the captures outside the lock, as they may hold the last owner, whose
        // destructor then runs here. `this` may be gone afterwards, so `ended`, which lives on the
        // stack, is tested before any member is touched.
        work = nullptr;
        if (ended)
            return;
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
    }
}

void FakeAppHandle::post(std::function<void(shell::WindowOps&)> work)
{
    enqueue([this, work = std::move(work)] { work(*this); });
}

void FakeAppHandle::post_after(std::chrono::milliseconds delay, std::function<void(shell::WindowOps&)> work)
{
    std::lock_guard lock(m_mutex);
    if (!m_dropping)
        m_delayed.emplace_back(delay, std::move(work));
}

std::vector<std::chrono::milliseconds> FakeAppHandle::pending_delays()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::chrono::milliseconds> delays;
    for (auto const& [delay, work] : m_delayed)
        delays.push_back(delay);
    return delays;
}

void FakeAppHandle::fire_delayed()
{
    decltype(m_delayed) due;
    {
        std::lock_guard lock(m_mutex);
        // Taken out first because post locks m_mutex again. Delayed work added by these items
        // waits for the next call.
        due.swap(m_delayed);
    }
    // Delays are ignored: 500 ms posted before 100 ms still runs first.
    for (auto& [delay, work] : due)
        post(std::move(work));
    drain();
}

void FakeAppHandle::enqueue(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_dropping)
            return;
        m_queue.push_back(std::move(work));
    }
    m_wake.notify_all();
}

// Bypasses enqueue, so it still runs after drop_posted_work. Calling it on the main thread would
// wait for itself, and an exception from `work` would end the process.
void FakeAppHandle::run_on_main(std::function<void()> work)
{
    std::promise<void> done;
    auto future = done.get_future();
    {
        std::lock_guard lock(m_mutex);
        m_queue.emplace_back([&] {
            work();
            done.set_value();
        });
    }
    m_wake.notify_all();
    future.get();
}

// Must not be called from posted work: m_busy stays true until that work returns.
void FakeAppHandle::drain()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [&] { return m_queue.empty() && !m_busy; });
}

void FakeAppHandle::check_thread()
{
    if (std::this_thread::get_id() != m_thread.get_id())
        ++m_off_main;
}

// A result with a value means no failure is planned, so callers stop on `!failed`. One call uses a
// planned failure up; planning the same operation twice keeps the last text.
Result<void> FakeAppHandle::maybe_fail(std::string const& operation)
{
    auto it = m_failures.find(operation);
    if (it == m_failures.end())
        return {};
    auto text = it->second;
    m_failures.erase(it);
    return make_error(text);
}

void FakeAppHandle::record(std::string line) { m_operations.push_back(std::move(line)); }

bool FakeAppHandle::has_window(std::string const& label)
{
    std::lock_guard lock(m_mutex);
    check_thread();
    return m_windows.contains(label);
}

Result<void> FakeAppHandle::create_window(shell::WindowSettings settings)
{
    std::lock_guard lock(m_mutex);
    check_thread();
    // Comes before the lookup, so a planned failure wins even if the label is taken, and nothing
    // is logged.
    if (auto failed = maybe_fail("create"); !failed)
        return failed;
    if (m_windows.contains(settings.label))
        return make_error("a window labelled " + settings.label + " exists");
    record("create " + settings.label + " " + settings.url);
    auto label = settings.label;
    auto url = settings.url;
    m_windows[label] = Window { std::move(settings), std::move(url) };
    return {};
}

Result<void> FakeAppHandle::navigate(std::string const& label, std::string const& url)
{
    std::lock_guard lock(m_mutex);
    check_thread();
    if (auto failed = maybe_fail("navigate"); !failed)
        return failed;
    auto it = m_windows.find(label);
    if (it == m_windows.end())
        return make_error("window " + label + " not found");
    record("navigate " + label + " " + url);
    // Moves the current address; settings.url keeps the one given at creation.
    it->second.url = url;
    return {};
}

Result<void> FakeAppHandle::evaluate_script(std::string const& label, std::string const& script)
{
    std::lock_guard lock(m_mutex);
    check_thread();
    if (auto failed = maybe_fail("evaluate"); !failed)
        return failed;
    if (!m_windows.contains(label))
        return make_error("window " + label + " not found");
    record("evaluate " + label);
    m_scripts[label].push_back(script);
    return {};
}

Result<void> FakeAppHandle::call_function(std::string const& label, std::string const& body, nlohmann::json const& arguments)
{
    std::lock_guard lock(m_mutex);
    check_thread();
    if (auto failed = maybe_fail("call"); !failed)
        return failed;
    if (!m_windows.contains(label))
        return make_error("window " + label + " not found");
    record("call " + label);
    m_function_calls[label].push_back(FunctionCall { body, arguments });
    return {};
}

Result<std::string> FakeAppHandle::current_url(std::string const& label)
{
    std::lock_guard lock(m_mutex);
    check_thread();
    // A Result<void> does not convert to Result<std::string>, so the error is wrapped anew.
    if (auto failed = maybe_fail("url"); !failed)
        return tl::unexpected(failed.error());
    auto it = m_windows.find(label);
    if (it == m_windows.end())
        return make_error("window " + label + " not found");
    return it->second.url;
}

Result<void> FakeAppHandle::focus(std::string const& label)
{
    std::lock_guard lock(m_mutex);
    check_thread();
    if (auto failed = maybe_fail("focus"); !failed)
        return failed;
    if (!m_windows.contains(label))
        return make_error("window " + label + " not found");
    record("focus " + label);
    return {};
}

Result<void> FakeAppHandle::close(std::string const& label)
{
    std::lock_guard lock(m_mutex);
    check_thread();
    if (auto failed = maybe_fail("close"); !failed)
        return failed;
    if (!m_windows.contains(label))
        return make_error("window " + label + " not found");
    record("close " + label);
    // Scripts and function calls stay in their own maps, so tests can read them after the close.
    m_windows.erase(label);
    return {};
}

// Has no thread check, so emitting from another thread is not counted in calls_off_main.
void FakeAppHandle::emit(std::string const& event, nlohmann::json const& payload)
{
    std::lock_guard lock(m_mutex);
    record("emit " + event + " " + payload.dump());
}

void FakeAppHandle::fail_next(std::string operation, std::string text)
{
    std::lock_guard lock(m_mutex);
    m_failures[std::move(operation)] = std::move(text);
}

void FakeAppHandle::drop_posted_work()
{
    std::lock_guard lock(m_mutex);
    m_dropping = true;
}

void FakeAppHandle::add_window(shell::WindowSettings settings)
{
    std::lock_guard lock(m_mutex);
    auto label = settings.label;
    auto url = settings.url;
    // Replaces a window with the same label and logs nothing, so operations() does not show it.
    m_windows[label] = Window { std::move(settings), std::move(url) };
}

std::vector<std::string> FakeAppHandle::operations()
{
    std::lock_guard lock(m_mutex);
    return m_operations;
}

std::vector<std::string> FakeAppHandle::scripts(std::string const& label)
{
    std::lock_guard lock(m_mutex);
    // An unknown label yields an empty list, which operator[] also stores.
    return m_scripts[label];
}

std::vector<FakeAppHandle::FunctionCall> FakeAppHandle::function_calls(std::string const& label)
{
    std::lock_guard lock(m_mutex);
    return m_function_calls[label];
}

std::optional<FakeAppHandle::Window> FakeAppHandle::window(std::string const& label)
{
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(label);
    if (it == m_windows.end())
        return std::nullopt;
    return it->second;
}

int FakeAppHandle::calls_off_main()
{
    std::lock_guard lock(m_mutex);
    return m_off_main;
}

}
