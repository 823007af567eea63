#pragma once

// An IPv4 UDP socket bound to any local interface on a port the system picks, closed on
// destruction. Errors carry the operating system's text only; callers add their prefix.
//
//   auto socket = UdpSocket::bind_any();
//   if (socket && socket->set_receive_timeout(5s) && socket->connect("127.0.0.1:27015")) ...

#include "common/error.hpp"
#include "query/peer_address.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vorn::query {

class UdpSocket {
public:
    [[nodiscard]] static Result<UdpSocket> bind_any();

    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(UdpSocket const&) = delete;
    UdpSocket& operator=(UdpSocket const&) = delete;
    ~UdpSocket();

    [[nodiscard]] Result<void> set_receive_timeout(std::chrono::microseconds timeout);

    // Tries each address of "host:port" in turn; the last failure is the one reported.
    // Once connected, the kernel drops datagrams from any other source.
    [[nodiscard]] Result<void> connect(std::string_view peer);

    // The first of `addresses` that connects; the last failure when none does.
    [[nodiscard]] Result<void> connect_first(std::span<const PeerAddress> addresses);

    [[nodiscard]] Result<void> send(std::span<const std::uint8_t> datagram);

    // One datagram into `buffer`; a datagram longer than the buffer is an error, never cut.
    [[nodiscard]] Result<std::size_t> receive(std::span<std::uint8_t> buffer);

private:
    explicit UdpSocket(int fd)
        : m_fd(fd)
    {
    }

    int m_fd { -1 };
};

}
