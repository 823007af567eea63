/*
 * Covers the way from text to socket address: parsing the port, splitting the peer and resolving
 * the host. The hosts are literals or are refused for a zero byte, so the tests need no name
 * lookup.
 */
#include "query/peer_address.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

namespace vorn::query {
namespace {

TEST(ParsePort, AcceptsDecimalDigitsUpTo65535)
{
    // 65535 and 65536 stand on either side of the limit, and the long row of nines would overflow
    // if the range were checked only after the last digit.
    const struct {
        char const* text;
        int port; // -1: refused
    } cases[] = {
        { "0", 0 },
        { "1", 1 },
        { "27015", 27015 },
        { "65535", 65535 },
        { "0027015", 27015 },
        { "65536", -1 },
        { "99999999999999999999", -1 },
        { "", -1 },
        { "abc", -1 },
        { "+1", -1 },
        { "-1", -1 },
        { " 1", -1 },
        { "1 ", -1 },
        { "1.5", -1 },
        { "0x10", -1 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        auto const port = parse_port(c.text);
        if (c.port < 0) {
            ASSERT_FALSE(port);
            EXPECT_EQ(port.error().message, "invalid port value");
        } else {
            ASSERT_TRUE(port);
            EXPECT_EQ(*port, c.port);
        }
    }
}

TEST(SplitPeer, SplitsAtTheLastColon)
{
    auto const peer = split_peer("a:b:27015");
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->host, "a:b");
    EXPECT_EQ(peer->port, 27015);
    EXPECT_EQ(split_peer("10.0.0.5:abc").error().message, "invalid port value");
    // The last colon ends the text, so the port is empty and is refused.
    EXPECT_EQ(split_peer("10.0.0.5:27015:").error().message, "invalid port value");
}

TEST(ResolvePeer, LiteralAddressesNeedNoResolver)
{
    auto const v4 = resolve_peer({ "10.0.0.5", 27015 });
    ASSERT_TRUE(v4);
    ASSERT_EQ(v4->size(), 1u);
    auto const* address = reinterpret_cast<sockaddr_in const*>(&(*v4)[0].storage);
    EXPECT_EQ(address->sin_family, AF_INET);
    EXPECT_EQ(ntohs(address->sin_port), 27015);
    EXPECT_EQ(ntohl(address->sin_addr.s_addr), 0x0A000005u);

    // Both spellings must give an IPv6 address.
    for (char const* host : { "::1", "[::1]" }) {
        SCOPED_TRACE(host);
        auto const v6 = resolve_peer({ host, 1 });
        ASSERT_TRUE(v6);
        ASSERT_EQ(v6->size(), 1u);
        EXPECT_EQ((*v6)[0].storage.ss_family, AF_INET6);
    }
}

// The s suffix keeps the bytes after a zero. The last host is joined from two pieces because
// "\0127" in one literal would be read as the octal escape \012 followed by a 7.
TEST(ResolvePeer, RefusesAHostWithAZeroByteBeforeReadingIt)
{
    using namespace std::string_literals;
    // Read as C strings, each would stand for a host that is only the part before the zero byte.
    std::string const hosts[] = {
        "127.0.0.1\0.example"s,
        "10.0.0.5\0"s,
        "::1\0x"s,
        "[::1\0]"s,
        "[::1]\0"s,
        "localhost\0.evil"s,
        "\0"s,
        "\0"s + "127.0.0.1",
    };
    for (auto const& host : hosts) {
        // PrintToString shows the zero byte as an escape, so the trace tells the hosts apart.
        SCOPED_TRACE(testing::PrintToString(host));
        auto const addresses = resolve_peer({ host, 27015 });
        ASSERT_FALSE(addresses);
        EXPECT_EQ(addresses.error().message, "host name contains a zero byte");
    }
}

}
}
