/*
 * Turns a peer's text into socket addresses in two steps. Splitting cuts the text at its last
 * colon and checks the port; resolving then tries the host as an IPv4 literal, as an IPv6 literal,
 * and last through the system's resolver. The port comes from the text alone and is written into
 * each address. A successful resolve holds at least one address.
 */
#include "query/peer_address.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <system_error>

namespace vorn::query {

namespace {

PeerAddress ipv4_address(in_addr const& address, std::uint16_t port)
{
    PeerAddress peer;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&peer.storage);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    v4->sin_addr = address;
    // The length of this family's structure, not of the larger storage that holds it.
    peer.length = sizeof(sockaddr_in);
    return peer;
}

PeerAddress ipv6_address(in6_addr const& address, std::uint16_t port)
{
    PeerAddress peer;
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&peer.storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    v6->sin6_addr = address;
    peer.length = sizeof(sockaddr_in6);
    return peer;
}

struct AddrinfoDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

}

Result<std::uint16_t> parse_port(std::string_view text)
{
    if (text.empty())
        return make_error(ErrorCode::InvalidArgument, "invalid port value");
    unsigned value = 0;
    for (char const c : text) {
        if (c < '0' || c > '9')
            return make_error(ErrorCode::InvalidArgument, "invalid port value");
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checked after each digit, so value never exceeds 655359 and cannot wrap, however long
        // the text is. Leading zeros pass: "0027015" gives 27015.
        if (value > 65535)
            return make_error(ErrorCode::InvalidArgument, "invalid port value");
    }
    return static_cast<std::uint16_t>(value);
}

Result<PeerText> split_peer(std::string_view peer)
{
    // The last colon leaves those of an IPv6 host in place: "[::1]:27015" gives "[::1]" and 27015.
    // The host itself is not checked here.
    auto const colon = peer.rfind(':');
    if (colon == std::string_view::npos)
        return make_error(ErrorCode::InvalidArgument, "invalid socket address");
    auto port = parse_port(peer.substr(colon + 1));
    if (!port)
        return tl::unexpected(port.error());
    return PeerText { std::string(peer.substr(0, colon)), *port };
}

Result<std::vector<PeerAddress>> resolve_peer(PeerText const& peer)
{
    // Both the literal parsers and the resolver read the host as a C string: they would stop at
    // an embedded zero byte and take what comes before it for the whole host.
    if (peer.host.find('\0') != std::string::npos)
        return make_error(ErrorCode::InvalidArgument, "host name contains a zero byte");

    in_addr v4 {};
    if (inet_pton(AF_INET, peer.host.c_str(), &v4) == 1)
        return std::vector { ipv4_address(v4, peer.port) };
    // Brackets come off for the IPv6 attempt only; the resolver gets the host as written.
    std::string_view bare = peer.host;
    if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']')
        bare = bare.substr(1, bare.size() - 2);
    in6_addr v6 {};
    // inet_pton needs a terminated string, which a view that stops before the "]" is not.
    if (inet_pton(AF_INET6, std::string(bare).c_str(), &v6) == 1)
        return std::vector { ipv6_address(v6, peer.port) };

    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing an address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* raw = nullptr;
    int const status = getaddrinfo(peer.host.c_str(), nullptr, &hints, &raw);
    // Takes ownership before the status is read, so every return below frees the list; a null
    // pointer is not passed to the deleter.
    std::unique_ptr<addrinfo, AddrinfoDeleter> list(raw);
    // For this status alone the reason is in errno; the other codes have their own texts.
    if (status == EAI_SYSTEM)
        return make_error(ErrorCode::NotFound, std::generic_category().message(errno));
    if (status != 0)
        return make_error(ErrorCode::NotFound, gai_strerror(status));

    std::vector<PeerAddress> addresses;
    // Entries of other families are skipped, so the result can be empty even after a successful
    // lookup.
    for (addrinfo const* entry = list.get(); entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET)
            addresses.push_back(ipv4_address(reinterpret_cast<sockaddr_in const*>(entry->ai_addr)->sin_addr, peer.port));
        else if (entry->ai_family == AF_INET6)
            addresses.push_back(ipv6_address(reinterpret_cast<sockaddr_in6 const*>(entry->ai_addr)->sin6_addr, peer.port));
    }
    if (addresses.empty())
        return make_error(ErrorCode::NotFound, "could not resolve to any addresses");
    return addresses;
}

}
