#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests: one request per connection unless an answer
// keeps it alive, answered by a handler.
//
//   TestHttpServer server([](const TestHttpRequest& request) {
//       return TestHttpResponse { .status = 200, .body = request.body };
//   });
//   auto port = server.start();  // then http://127.0.0.1:<port>/...

#include "common/error.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorn::tools {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct TestHttpRequest {
    std::string method;
    std::string target;
    HeaderList headers;
    std::string body;

    // First value of a header, names compared without case.
    [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
};

enum class ResponseAction {
    Answer,
    // Close the connection without answering.
    CloseEarly,
    // Send the head and half the body, then close.
    CloseMidBody,
    // Say nothing until the client gives up or `stall_for` ends.
    Stall,
    // Send the head, then the body one byte every `stall_for`, until the client or the server stops.
    Trickle,
    // Reset the connection (RST) without answering, as a server that dies after reading the request.
    Reset,
};

struct TestHttpResponse {
    int status { 200 };
    std::string reason { "OK" };
    HeaderList headers;
    std::string body;
    ResponseAction action { ResponseAction::Answer };
    std::chrono::milliseconds stall_for { 5000 };
    // Answer with "Connection: keep-alive" and read the next request on the same connection.
    bool keep_alive { false };
};

using TestHttpHandler = std::function<TestHttpResponse(TestHttpRequest const&)>;

class TestHttpServer {
public:
    explicit TestHttpServer(TestHttpHandler handler);
    ~TestHttpServer();
    TestHttpServer(TestHttpServer const&) = delete;
    TestHttpServer& operator=(TestHttpServer const&) = delete;

    // Listens on 127.0.0.1 (port 0 picks a free one) and answers the port.
    [[nodiscard]] Result<std::uint16_t> start(std::uint16_t port = 0);
    void stop();

    [[nodiscard]] std::string url(std::string_view path) const;
    [[nodiscard]] std::size_t request_count() const { return m_requests.load(); }
    [[nodiscard]] std::size_t connection_count() const { return m_connections.load(); }

private:
    void accept_loop();
    void serve(int fd);
    // Sends `response`; true when it went out whole and the connection carries another request.
    bool respond(int fd, TestHttpRequest const& request, TestHttpResponse const& response);
    // False when the connection ended, or the server stops, before another request began.
    bool wait_for_next(int fd) const;

    TestHttpHandler m_handler;
    int m_listen_fd { -1 };
    int m_wake_fds[2] { -1, -1 };
    std::uint16_t m_port { 0 };
    std::atomic<std::size_t> m_requests { 0 };
    std::atomic<std::size_t> m_connections { 0 };
    std::thread m_acceptor;
    std::mutex m_workers_mutex;
    std::vector<std::thread> m_workers;
};

}
