/*
 * Checks over loopback that connect_first skips addresses an IPv4 socket cannot use and reports
 * the right error when none is left. Each case gets a fresh socket, while one fake server serves
 * them all. Cases expected to connect also send a request and read the reply, which proves that
 * the chosen address is the server's.
 */
#include "query/udp_socket.hpp"

#include "fake_game_server.hpp"
#include "query/a2s_request.hpp"
#include "query/reply_parser.hpp"

#include <gtest/gtest.h>

namespace vorn::query {
namespace {

using namespace std::chrono_literals;

PeerAddress literal(char const* host, std::uint16_t port)
{
    auto addresses = resolve_peer({ host, port });
    // EXPECT is used because ASSERT needs a function returning void; the fallback below keeps a
    // failed lookup from being dereferenced.
    EXPECT_TRUE(addresses && addresses->size() == 1);
    return addresses ? addresses->front() : PeerAddress {};
}

// A host name with AAAA records before its A records must still reach the server over IPv4.
TEST(UdpSocketConnect, TriesEachAddressUntilOneConnects)
{
    auto server = fake::FakeGameServer::start({});
    ASSERT_TRUE(server) << server.error().message;
    auto const port = (*server)->port();
    auto const v4 = literal("127.0.0.1", port);
    auto const v6 = literal("::1", port);

    struct Case {
        char const* what;
        std::vector<PeerAddress> addresses;
        std::string error; // empty: connects to the server
    };
    const Case cases[] = {
        { "IPv6 first, then IPv4", { v6, v6, v4 }, "" },
        { "IPv4 first", { v4, v6 }, "" },
        { "IPv6 only", { v6, v6 }, "Address family not supported by protocol" },
        { "no address", {}, "could not resolve to any addresses" },
    };
    std::size_t reached = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto socket = UdpSocket::bind_any();
        ASSERT_TRUE(socket) << socket.error().message;
        // A lost reply then fails the case after two seconds instead of blocking the run.
        ASSERT_TRUE(socket->set_receive_timeout(2s));
        auto connected = socket->connect_first(c.addresses);
        if (!c.error.empty()) {
            ASSERT_FALSE(connected);
            EXPECT_EQ(connected.error().message, c.error);
            continue;
        }
        ASSERT_TRUE(connected) << connected.error().message;
        ASSERT_TRUE(socket->send(info_request()));
        ReceiveBuffer buffer {};
        auto count = socket->receive(buffer);
        ASSERT_TRUE(count) << count.error().message;
        EXPECT_EQ(buffer[4], 0x49);
        ++reached;
    }
    // Each connected case sends one request and the failing ones send none, so two of the four
    // cases should reach the server.
    EXPECT_EQ((*server)->received().size(), reached);
}

}
}
