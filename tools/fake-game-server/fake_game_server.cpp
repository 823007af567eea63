/*
 * Serves info requests over UDP on the loopback address from a thread of its own.
 * FakeGameServer::start opens two sockets and an eventfd and gives them to the constructor, which
 * launches run(). That loop drains the socket into handle(), which records the datagram, settles
 * the challenge step and sends what payload() builds through reply(). Recorded datagrams are
 * shared with callers under m_mutex and the reply count is atomic, while the challenge table and
 * random generator belong to the server thread and need no lock.
 */
#include "fake_game_server.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace vorn::fake {

namespace {

constexpr std::size_t CHALLENGE_TABLE_LIMIT = 65536;

// Reads errno, so call it directly after the failing call, before a close() can overwrite the
// value.
tl::unexpected<Error> os_error(char const* what)
{
    return make_error(ErrorCode::Io, std::string(what) + ": " + std::generic_category().message(errno));
}

Result<int> bind_loopback(std::uint16_t port)
{
    int const fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return os_error("socket");
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // Bursts of hundreds of clients must not overflow the default buffer; the kernel caps the size.
    int const buffer_size = 4 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer_size, sizeof buffer_size);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer_size, sizeof buffer_size);
    if (::bind(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        auto error = os_error("bind");
        ::close(fd);
        return error;
    }
    return fd;
}

// Needed because a configured port of 0 lets the kernel choose; the real number exists only after
// bind.
std::uint16_t bound_port(int fd)
{
    sockaddr_in address {};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Packs the 32-bit address above the 16-bit port, so distinct endpoints get distinct keys. Both
// stay in network byte order, which is fine for a value that is only compared.
std::uint64_t endpoint_key(sockaddr_in const& peer)
{
    return static_cast<std::uint64_t>(peer.sin_addr.s_addr) << 16 | peer.sin_port;
}

}

Result<std::unique_ptr<FakeGameServer>> FakeGameServer::start(FakeServerConfig config)
{
    auto socket = bind_loopback(config.port);
    if (!socket)
        return tl::unexpected(socket.error());
    // From here on, each failure path must close the descriptors opened before it, since no object
    // owns them yet.
    auto other = bind_loopback(0);
    if (!other) {
        ::close(*socket);
        return tl::unexpected(other.error());
    }
    int const wake = ::eventfd(0, EFD_CLOEXEC);
    if (wake < 0) {
        auto error = os_error("eventfd");
        ::close(*socket);
        ::close(*other);
        return error;
    }
    auto const port = bound_port(*socket);
    return std::unique_ptr<FakeGameServer>(new FakeGameServer(std::move(config), *socket, *other, wake, port));
}

FakeGameServer::FakeGameServer(FakeServerConfig config, int socket, int other_socket, int wake, std::uint16_t port)
    : m_config(std::move(config))
    , m_socket(socket)
    , m_other_socket(other_socket)
    , m_wake(wake)
    , m_port(port)
    , m_random(std::random_device {}())
{
    // Started in the body, once the members that run() uses are initialised.
    m_thread = std::thread([this] { run(); });
}

FakeGameServer::~FakeGameServer()
{
    const std::uint64_t one = 1;
    // Makes m_wake readable, which ends the poll in run(). The join must come before the closes,
    // or the thread could still be using the descriptors.
    [[maybe_unused]] auto const written = ::write(m_wake, &one, sizeof one);
    m_thread.join();
    ::close(m_socket);
    ::close(m_other_socket);
    ::close(m_wake);
}

std::vector<ReceivedDatagram> FakeGameServer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void FakeGameServer::run()
{
    // Larger than the biggest UDP payload, so no datagram is cut short.
    std::vector<std::uint8_t> buffer(65536);
    pollfd fds[2] = { { m_socket, POLLIN, 0 }, { m_wake, POLLIN, 0 } };
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Checked before the socket, so datagrams still queued at shutdown are left unanswered.
        if (fds[1].revents != 0)
            return;
        for (;;) {
            sockaddr_in peer {};
            socklen_t length = sizeof peer;
            const ssize_t count = ::recvfrom(m_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&peer), &length);
            // The socket is non-blocking: a negative count normally means the queue is empty, so
            // go back to poll. An empty datagram gives 0 and is still handled.
            if (count < 0)
                break;
            handle(std::span(buffer).first(static_cast<std::size_t>(count)), peer);
        }
    }
}

void FakeGameServer::handle(std::span<const std::uint8_t> datagram, sockaddr_in const& peer)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_received.size() < MAX_RECORDED)
            m_received.push_back({ ntohs(peer.sin_port), { datagram.begin(), datagram.end() } });
    }
    // Echo comes before the request check and the challenge step, so it returns arbitrary bytes.
    if (m_config.reply == ReplyKind::Echo) {
        reply(datagram, peer);
        return;
    }
    if (!is_info_request(datagram))
        return;

    if (m_config.challenge == ChallengeMode::Always) {
        reply(build_challenge_reply(next_challenge()), peer);
        return;
    }
    if (m_config.challenge == ChallengeMode::Required) {
        // Bounds memory by forgetting all endpoints at once; a client holding an older random
        // challenge is then challenged again.
        if (m_challenges.size() >= CHALLENGE_TABLE_LIMIT)
            m_challenges.clear();
        auto [entry, added] = m_challenges.try_emplace(endpoint_key(peer));
        if (added)
            entry->second = next_challenge();
        auto const& expected = entry->second;
        // The answer is the 4 bytes after the 25-byte request. The entry stays after a match, so
        // the client can reuse its challenge.
        bool const answered = datagram.size() == 29 && std::equal(expected.begin(), expected.end(), datagram.begin() + 25);
        if (!answered) {
            reply(build_challenge_reply(expected), peer);
            return;
        }
    }
    // Silent suppresses just this final reply; challenges above are still sent.
    if (m_config.reply != ReplyKind::Silent)
        reply(payload(), peer);
}

void FakeGameServer::reply(std::span<const std::uint8_t> datagram, sockaddr_in const& peer)
{
    int const fd = m_config.reply_from_other_socket ? m_other_socket : m_socket;
    // A full send buffer drops the datagram, as a real network would.
    if (::sendto(fd, datagram.data(), datagram.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr const*>(&peer), sizeof peer) >= 0)
        ++m_replies_sent;
}

ChallengeBytes FakeGameServer::next_challenge()
{
    if (m_config.fixed_challenge)
        return *m_config.fixed_challenge;
    auto const value = m_random();
    // Lowest byte first: 0x12345678 becomes 78 56 34 12.
    return { static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 24) };
}

std::vector<std::uint8_t> FakeGameServer::payload() const
{
    switch (m_config.reply) {
    case ReplyKind::Replay:
        return m_config.replay;
    case ReplyKind::Oversize: {
        auto reply = build_info_reply(m_config.info);
        // The max keeps a small oversize_bytes from truncating the reply; growth is zero padding.
        reply.resize(std::max(reply.size(), m_config.oversize_bytes), 0);
        return reply;
    }
    case ReplyKind::Short:
        return { 0xFF, 0xFF, 0xFF, 0xFF, 0x49 };
    case ReplyKind::WrongType: {
        auto reply = build_info_reply(m_config.info);
        // Index 4 is the type byte, right after the four 0xFF bytes.
        reply[4] = m_config.wrong_type;
        return reply;
    }
    case ReplyKind::Info:
    case ReplyKind::Silent:
    case ReplyKind::Echo:
        break;
    }
    return build_info_reply(m_config.info);
}

}
