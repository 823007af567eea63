#pragma once

// The peer of a query is one text, host, colon, port, split at its last colon:
//
//   auto peer = split_peer("127.0.0.1:27015");     // {"127.0.0.1", 27015}
//   auto addresses = resolve_peer(*peer);         // literal or through the system's resolver

#include "common/error.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <vector>

namespace vorn::query {

struct PeerText {
    std::string host;
    std::uint16_t port { 0 };
};

// Decimal digits only, 0 to 65535, else "invalid port value".
[[nodiscard]] Result<std::uint16_t> parse_port(std::string_view text);

[[nodiscard]] Result<PeerText> split_peer(std::string_view peer);

struct PeerAddress {
    sockaddr_storage storage {};
    socklen_t length { 0 };
};

// Every address the host stands for, in the resolver's order. Resolution carries no time-out of ours.
[[nodiscard]] Result<std::vector<PeerAddress>> resolve_peer(PeerText const& peer);

}
