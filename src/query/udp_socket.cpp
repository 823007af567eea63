/*
 * Wraps one IPv4 datagram descriptor and turns failed system calls into Result errors. A socket
 * comes from bind_any, is connected to a peer, and then exchanges single datagrams through send
 * and receive, which name no address and so rely on that connection. The receive time-out is a
 * kernel option on the descriptor, so it has to be set before the receive it should limit.
 */
#include "query/udp_socket.hpp"

#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vorn::query {

namespace {

// An expired SO_RCVTIMEO shows up as EAGAIN or EWOULDBLOCK, which is why those two map to Timeout.
tl::unexpected<Error> os_error(int error)
{
    return make_error(error == EAGAIN || error == EWOULDBLOCK ? ErrorCode::Timeout : ErrorCode::Io,
        std::generic_category().message(error));
}

}

Result<UdpSocket> UdpSocket::bind_any()
{
    int const fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return os_error(errno);
    // Takes ownership before bind, so the early return below closes the descriptor.
    UdpSocket socket(fd);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr const*>(&local), sizeof local) != 0)
        return os_error(errno);
    return socket;
}

UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept
{
    // Without this check a self-move would close the descriptor and then store its stale number
    // again.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

UdpSocket::~UdpSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Result<void> UdpSocket::set_receive_timeout(std::chrono::microseconds timeout)
{
    // A zero time-out would mean "wait forever" to the kernel.
    auto const micros = std::max<std::chrono::microseconds::rep>(timeout.count(), 1);
    timeval value {};
    // The kernel wants microseconds below one million: 1,500,000 becomes 1 second and 500,000
    // microseconds.
    value.tv_sec = static_cast<time_t>(micros / 1'000'000);
    value.tv_usec = static_cast<suseconds_t>(micros % 1'000'000);
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value) != 0)
        return os_error(errno);
    return {};
}

Result<void> UdpSocket::connect(std::string_view peer)
{
    auto text = split_peer(peer);
    if (!text)
        return tl::unexpected(text.error());
    auto addresses = resolve_peer(*text);
    if (!addresses)
        return tl::unexpected(addresses.error());
    return connect_first(*addresses);
}

Result<void> UdpSocket::connect_first(std::span<const PeerAddress> addresses)
{
    if (addresses.empty())
        return make_error(ErrorCode::NotFound, "could not resolve to any addresses");
    int last_error = 0;
    for (auto const& address : addresses) {
        // An IPv6 address fails here on this IPv4 socket, and the next one is tried.
        if (::connect(m_fd, reinterpret_cast<sockaddr const*>(&address.storage), address.length) == 0)
            return {};
        last_error = errno;
    }
    // The list was not empty, so at least one connect has failed and set last_error.
    return os_error(last_error);
}

Result<void> UdpSocket::send(std::span<const std::uint8_t> datagram)
{
    while (::send(m_fd, datagram.data(), datagram.size(), MSG_NOSIGNAL) < 0) {
        if (errno != EINTR)
            return os_error(errno);
    }
    return {};
}

Result<std::size_t> UdpSocket::receive(std::span<std::uint8_t> buffer)
{
    for (;;) {
        // MSG_TRUNC makes the kernel report the datagram's full length, so an oversized one is seen.
        const ssize_t length = ::recv(m_fd, buffer.data(), buffer.size(), MSG_TRUNC);
        if (length >= 0) {
            // With a 1,400-byte buffer and a 1,500-byte datagram, recv returns 1,500 and the
            // caller gets an error. A length of 0 is a valid empty datagram, not a closed
            // connection.
            if (static_cast<std::size_t>(length) > buffer.size())
                return os_error(EMSGSIZE);
            return static_cast<std::size_t>(length);
        }
        if (errno != EINTR)
            return os_error(errno);
    }
}

}
