/*
 * Serves HTTP/1.1 on loopback with one accepting thread and one worker thread per connection. Each
 * worker repeats read_request, the handler and respond until the connection is not to be reused.
 * stop() writes one byte to a pipe that the accepting thread and waiting workers poll; nobody
 * reads it, so it stays readable and wakes them all. The handler can run on several workers at
 * once and must guard any state it shares.
 */
#include "test_http_server.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vorn::tools {

namespace {

// Tested before each read, so the buffer can pass this by up to one chunk.
constexpr std::size_t MAX_HEAD_BYTES = 1 << 20;
constexpr std::size_t MAX_BODY_BYTES = 64 << 20;
// Limits each single wait for bytes, not a whole request; it also limits how long a kept-alive
// connection may sit idle.
constexpr int IO_TIMEOUT_MS = 5000;

// The size test comes first so that std::equal cannot run past b. The casts matter because tolower
// is undefined for negative char values.
bool equal_without_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A send may take only part of the data, so the rest is tried again. MSG_NOSIGNAL turns a vanished
// client into an error return instead of a SIGPIPE that would end the process.
bool send_all(int fd, std::string_view data)
{
    while (!data.empty()) {
        auto sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Reads more bytes into `buffer`; false on end, error or time-out.
bool read_some(int fd, std::string& buffer)
{
    pollfd entry { fd, POLLIN, 0 };
    if (::poll(&entry, 1, IO_TIMEOUT_MS) <= 0)
        return false;
    char chunk[16384];
    auto got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0)
        return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
}

// Empty on a malformed request line, an oversized request, a time-out or a closed connection
// alike; serve then closes without an answer.
std::optional<TestHttpRequest> read_request(int fd)
{
    std::string buffer;
    std::size_t head_end;
    while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > MAX_HEAD_BYTES || !read_some(fd, buffer))
            return std::nullopt;
    }
    TestHttpRequest request;
    // A view into buffer, which must not change while the head is parsed; later reads go into
    // request.body instead.
    std::string_view head(buffer.data(), head_end);
    auto line_end = head.find("\r\n");
    auto request_line = head.substr(0, line_end);
    auto first_space = request_line.find(' ');
    // If there was no first space, npos + 1 wraps to 0 and this search finds nothing either, so
    // one test below covers both.
    auto second_space = request_line.find(' ', first_space + 1);
    if (first_space == std::string_view::npos || second_space == std::string_view::npos)
        return std::nullopt;
    request.method = std::string(request_line.substr(0, first_space));
    // In "GET /echo HTTP/1.1" the spaces are at 3 and 9, so the target is 9 - 3 - 1 = 5
    // characters.
    request.target = std::string(request_line.substr(first_space + 1, second_space - first_space - 1));
    auto rest = line_end == std::string_view::npos ? std::string_view {} : head.substr(line_end + 2);
    while (!rest.empty()) {
        auto end = rest.find("\r\n");
        auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view {} : rest.substr(end + 2);
        auto colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1))));
    }
    // A client that sends this header may hold its body back until it sees the interim answer, so
    // this must come before the body is read.
    if (auto expect = request.header("Expect"); expect && equal_without_case(*expect, "100-continue"))
        send_all(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    std::size_t length = 0;
    if (auto value = request.header("Content-Length"))
        length = std::stoull(*value);
    // Refused on the declared length, before waiting for more of the body.
    if (length > MAX_BODY_BYTES)
        return std::nullopt;
    // Whatever arrived after the four bytes of the blank line already belongs to the body.
    request.body = buffer.substr(head_end + 4);
    while (request.body.size() < length) {
        if (!read_some(fd, request.body))
            return std::nullopt;
    }
    // Bytes past the declared length are dropped, not kept for the next request, so a client must
    // wait for its answer before sending another. Without Content-Length the body is empty.
    request.body.resize(length);
    return request;
}

bool has_header(HeaderList const& headers, std::string_view name)
{
    return std::any_of(headers.begin(), headers.end(), [&](auto const& header) { return equal_without_case(header.first, name); });
}

}

std::optional<std::string> TestHttpRequest::header(std::string_view name) const
{
    for (auto const& [key, value] : headers) {
        if (equal_without_case(key, name))
            return value;
    }
    return std::nullopt;
}

TestHttpServer::TestHttpServer(TestHttpHandler handler)
    : m_handler(std::move(handler))
{
}

// The threads use this object's members, and destroying a joinable std::thread ends the program,
// so they must be joined first.
TestHttpServer::~TestHttpServer()
{
    stop();
}

Result<std::uint16_t> TestHttpServer::start(std::uint16_t port)
{
    m_listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen_fd < 0)
        return make_error(ErrorCode::Io, std::string("socket: ") + std::strerror(errno));
    // Lets a restarted server bind a port whose old connections are still timing out.
    int on = 1;
    ::setsockopt(m_listen_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API takes a generic address.
    if (::bind(m_listen_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen_fd, 64) != 0) {
        // Taken before close, which may overwrite errno.
        auto message = std::string("bind: ") + std::strerror(errno);
        ::close(m_listen_fd);
        m_listen_fd = -1;
        return make_error(ErrorCode::Io, message);
    }
    // With port 0 the system chose the port, so the real number has to be read back.
    socklen_t length = sizeof address;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API takes a generic address.
    ::getsockname(m_listen_fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The pipe must exist before the accepting thread polls it. On failure the listening socket
    // stays open until stop() closes it.
    if (::pipe2(m_wake_fds, O_CLOEXEC) != 0)
        return make_error(ErrorCode::Io, std::string("pipe: ") + std::strerror(errno));
    m_acceptor = std::thread([this] { accept_loop(); });
    return m_port;
}

// The order matters: once the accepting thread has been joined no new worker can appear, and the
// descriptors are closed only after every thread that polls them is gone. Resetting them to -1
// makes a second call harmless. A worker in the middle of reading a request does not watch the
// pipe, so joining it may wait for that read to time out.
void TestHttpServer::stop()
{
    if (m_acceptor.joinable()) {
        char byte = 1;
        [[maybe_unused]] auto written = ::write(m_wake_fds[1], &byte, 1);
        m_acceptor.join();
    }
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_workers_mutex);
        workers.swap(m_workers);
    }
    for (auto& worker : workers)
        worker.join();
    for (int* fd : { &m_listen_fd, &m_wake_fds[0], &m_wake_fds[1] }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

std::string TestHttpServer::url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

void TestHttpServer::accept_loop()
{
    for (;;) {
        // Rebuilt on each round with revents at zero, so an interrupted poll falls through both
        // tests below and simply polls again.
        pollfd entries[2] { { m_listen_fd, POLLIN, 0 }, { m_wake_fds[0], POLLIN, 0 } };
        if (::poll(entries, 2, -1) < 0 && errno != EINTR)
            return;
        // Tested before accepting, so a stop wins over a connection that is waiting.
        if (entries[1].revents != 0)
            return;
        if ((entries[0].revents & POLLIN) == 0)
            continue;
        int fd = ::accept4(m_listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++m_connections;
        std::lock_guard lock(m_workers_mutex);
        // The worker owns fd and closes it however serve ends. Finished threads stay in m_workers
        // until stop() joins them.
        m_workers.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void TestHttpServer::serve(int fd)
{
    for (;;) {
        auto request = read_request(fd);
        if (!request)
            return;
        // Counted before the handler runs, so requests that are deliberately left unanswered count
        // too.
        ++m_requests;
        auto response = m_handler(*request);
        if (!respond(fd, *request, response) || !response.keep_alive || !wait_for_next(fd))
            return;
    }
}

// An orderly close by the client also makes the socket readable, so true can mean just that;
// read_request then finds the end.
bool TestHttpServer::wait_for_next(int fd) const
{
    pollfd entries[2] { { fd, POLLIN, 0 }, { m_wake_fds[0], POLLIN, 0 } };
    return ::poll(entries, 2, IO_TIMEOUT_MS) > 0 && entries[1].revents == 0 && (entries[0].revents & POLLIN) != 0;
}

// Actions that send nothing return from the switch; the rest share one head. False makes serve
// return, and the worker then closes the socket.
bool TestHttpServer::respond(int fd, TestHttpRequest const& request, TestHttpResponse const& response)
{
    switch (response.action) {
    case ResponseAction::CloseEarly:
        return false;
    case ResponseAction::Reset: {
        // No lingering: the close that follows sends a reset instead of an orderly end.
        linger abort_on_close { 1, 0 };
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
        return false;
    }
    case ResponseAction::Stall: {
        // Wakes when the client hangs up, the server stops, or the stall ends.
        pollfd entries[2] { { fd, POLLIN, 0 }, { m_wake_fds[0], POLLIN, 0 } };
        ::poll(entries, 2, static_cast<int>(response.stall_for.count()));
        return false;
    }
    case ResponseAction::Answer:
    case ResponseAction::CloseMidBody:
    case ResponseAction::Trickle:
        break;
    }
    bool keep_alive = response.keep_alive && response.action == ResponseAction::Answer;
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (auto const& [name, value] : response.headers)
        head.append(name).append(": ").append(value).append("\r\n");
    // A handler may set its own Content-Length, even one that does not match the body; it is sent
    // as given.
    if (!has_header(response.headers, "Content-Length"))
        head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!send_all(fd, head))
        return false;
    // HEAD gets the same head, with the body's length, but no body.
    if (request.method == "HEAD")
        return keep_alive;
    if (response.action == ResponseAction::Trickle) {
        for (char byte : response.body) {
            // Wakes early when the client hangs up or the server stops.
            pollfd entries[2] { { fd, POLLIN, 0 }, { m_wake_fds[0], POLLIN, 0 } };
            // Zero means the pause passed undisturbed, so the byte goes out; the pause comes
            // before the first byte too. Three bytes at 100 ms take about 300 ms.
            if (::poll(entries, 2, static_cast<int>(response.stall_for.count())) != 0 || !send_all(fd, std::string_view(&byte, 1)))
                return false;
        }
        return false;
    }
    // The head promised the full length, so the client can tell the body was cut: of 10 bytes
    // promised, 5 are sent.
    if (response.action == ResponseAction::CloseMidBody) {
        send_all(fd, std::string_view(response.body).substr(0, response.body.size() / 2));
        return false;
    }
    return send_all(fd, response.body) && keep_alive;
}

}
