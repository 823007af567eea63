/*
 * Drives libcurl transfers on one thread. `add` queues a handle with its callback and wakes the
 * thread; `run` then moves the queue into the multi handle, lets curl work, passes the result of
 * ended transfers to their callbacks and waits again. The queue and the stop flag are shared under
 * the mutex, while the map of running transfers belongs to the loop thread until the destructor
 * has joined it.
 */
#include "fetch_loop.hpp"

#include <pthread.h>

namespace vorn::services::http {

namespace {

// A wake-up from `add` or curl's own timers end the wait sooner.
constexpr int IDLE_WAIT_MS = 1000;

void call_guarded(TransferDone& done, CURLcode result) noexcept
{
    // The callback answers its own call; nothing it throws may end the loop.
    try {
        done(result);
    } catch (...) {
    }
}

}

Result<std::unique_ptr<FetchLoop>> FetchLoop::start()
{
    std::unique_ptr<FetchLoop> loop(new FetchLoop());
    loop->m_multi = curl_multi_init();
    if (!loop->m_multi)
        return make_error(ErrorCode::Failed, "cannot set up the HTTP transfers");
    try {
        loop->m_thread = std::thread([raw = loop.get()] { raw->run(); });
    } catch (std::exception const& error) {
        curl_multi_cleanup(loop->m_multi);
        return make_error(ErrorCode::Failed, std::string("cannot start the HTTP thread: ") + error.what());
    }
    return loop;
}

FetchLoop::~FetchLoop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi);
    if (m_thread.joinable())
        m_thread.join();
    // The thread has been joined, so its map can be read here without a lock. Handles leave the
    // multi handle before the callbacks go, since dropping a callback may free what its handle
    // uses.
    for (auto& [easy, done] : m_running)
        curl_multi_remove_handle(m_multi, easy);
    m_running.clear();
    m_added.clear();
    curl_multi_cleanup(m_multi);
}

void FetchLoop::add(CURL* easy, TransferDone done)
{
    {
        std::lock_guard lock(m_mutex);
        m_added.emplace_back(easy, std::move(done));
    }
    // curl remembers a wake-up sent while nobody is polling, so a transfer queued just before the
    // wait still starts at once.
    curl_multi_wakeup(m_multi);
}

void FetchLoop::run()
{
    pthread_setname_np(pthread_self(), "vorn-http");
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
        }
        start_added();
        int running = 0;
        curl_multi_perform(m_multi, &running);
        finish_ended();
        curl_multi_poll(m_multi, nullptr, 0, IDLE_WAIT_MS, nullptr);
    }
}

void FetchLoop::start_added()
{
    std::vector<std::pair<CURL*, TransferDone>> added;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out so the callbacks below run without the mutex, which a callback calling `add`
        // would otherwise lock twice.
        added.swap(m_added);
    }
    for (auto& [easy, done] : added) {
        if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
            call_guarded(done, CURLE_FAILED_INIT);
            continue;
        }
        m_running[easy] = std::move(done);
    }
}

void FetchLoop::finish_ended()
{
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message is gone once its handle leaves the multi handle.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        curl_multi_remove_handle(m_multi, easy);
        auto found = m_running.find(easy);
        if (found == m_running.end())
            continue;
        // Taken out of the map before the call, so a callback may add the same handle again
        // without losing its new entry.
        auto done = std::move(found->second);
        m_running.erase(found);
        call_guarded(done, result);
    }
}

}
