#pragma once

// One thread that drives every HTTP transfer of the service through libcurl's multi interface, so
// slow servers hold sockets, never threads: a thousand trickling requests cost this one thread,
// and the runtime's blocking pool stays free for server queries.
//
//   auto loop = FetchLoop::start();
//   (*loop)->add(easy, [](CURLcode result) { /* on the loop thread; may add again */ });

#include "common/error.hpp"

#include <curl/curl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vorn::services::http {

// Called once on the loop thread when a transfer has ended, with curl's result.
using TransferDone = std::function<void(CURLcode result)>;

class FetchLoop {
public:
    [[nodiscard]] static Result<std::unique_ptr<FetchLoop>> start();
    // Ends the thread; transfers still running are dropped unanswered with their callbacks.
    ~FetchLoop();
    FetchLoop(FetchLoop const&) = delete;
    FetchLoop& operator=(FetchLoop const&) = delete;

    // Starts `easy` on the loop; any thread may call it, `done` included. The caller keeps `easy`
    // (and what its options point to) alive until `done` has run or the loop has ended.
    void add(CURL* easy, TransferDone done);

private:
    FetchLoop() = default;
    void run();
    void start_added();
    void finish_ended();

    CURLM* m_multi { nullptr };
    std::mutex m_mutex; // guards m_added and m_stopping
    std::vector<std::pair<CURL*, TransferDone>> m_added;
    bool m_stopping { false };
    // Only the loop thread touches the transfers in flight.
    std::map<CURL*, TransferDone> m_running;
    std::thread m_thread;
};

}
