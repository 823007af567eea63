/*
 * Runs the whole client against a fake server on loopback and checks both sides of the exchange:
 * the record the caller gets and the datagrams the server received. Most tests fill a server
 * configuration, start the server, query its port and compare. A table covers the protocol
 * failures, while the later tests deal with timeouts, closed ports and the address texts a caller
 * may pass. Failed queries are compared as whole records, so the address must come back unchanged
 * too.
 */
#include "query/query_server_info.hpp"

#include "fake_game_server.hpp"
#include "query/a2s_request.hpp"
#include "test_bytes.hpp"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace vorn::query {
namespace {

using namespace std::chrono_literals;
using fake::ChallengeMode;
using fake::FakeGameServer;
using fake::FakeServerConfig;
using fake::ReplyKind;

// Long enough for loopback, short enough that silent cases do not drag.
const QueryOptions SHORT { 300ms };
// The system's text for EAGAIN, which a blocking receive reports when the socket's timeout runs
// out.
const std::string TIMEOUT_TEXT = "Resource temporarily unavailable";

// ADD_FAILURE does not end the test, so a failed start returns null and each caller must check the
// pointer with ASSERT_TRUE before using it.
std::unique_ptr<FakeGameServer> start(FakeServerConfig const& config)
{
    auto server = FakeGameServer::start(config);
    if (!server) {
        ADD_FAILURE() << server.error().message;
        return nullptr;
    }
    return std::move(*server);
}

std::string port_of(FakeGameServer const& server)
{
    return std::to_string(server.port());
}

// Copies the client's own request into a vector so that it compares directly with a received
// datagram and can be extended with challenge bytes.
std::vector<std::uint8_t> request_bytes()
{
    auto const request = info_request();
    return { request.begin(), request.end() };
}

TEST(QueryServerInfo, DirectReplyGivesTheExactJson)
{
    auto server = start({});
    ASSERT_TRUE(server);
    auto const port = port_of(*server);
    // Comparing the serialized text pins the key order and the null error as well as the values;
    // 10 players less 2 bots leave 8 real ones.
    EXPECT_EQ(serialize_server_info(query_server_info("127.0.0.1", port)),
        R"({"success":true,"error":null,"ip":"127.0.0.1","port":")" + port
            + R"(","name":"Vorn Test Server","map_name":"de_dust2","game":"Counter-Strike 2","players":10,"max_players":32,)"
              R"("bots":2,"real_players":8,"server_type":"dedicated","environment":"Linux","password":false,"vac":true,"version":"1.40.2.3"})");
    // Without a challenge the exchange must end after a single request.
    auto const received = server->received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, request_bytes());
}

TEST(QueryServerInfo, AnswersOneChallengeWithTheRequestAndItsBytes)
{
    FakeServerConfig config;
    config.challenge = ChallengeMode::Required;
    // The zero in the middle would expose code that handled the challenge as zero-terminated text:
    // the bytes after it would be lost from the answer.
    config.fixed_challenge = fake::ChallengeBytes { 0xDE, 0xAD, 0x00, 0x01 };
    auto server = start(config);
    ASSERT_TRUE(server);
    auto const info = query_server_info("127.0.0.1", port_of(*server), SHORT);
    EXPECT_TRUE(info.success) << info.error.value_or("");
    EXPECT_EQ(info.name, "Vorn Test Server");

    auto const received = server->received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].bytes, request_bytes());
    // The answer is the full request again with the four challenge bytes appended, not the
    // challenge alone.
    auto repeat = request_bytes();
    repeat.insert(repeat.end(), { 0xDE, 0xAD, 0x00, 0x01 });
    EXPECT_EQ(received[1].bytes, repeat);
    EXPECT_EQ(received[1].bytes.size(), CHALLENGE_REQUEST_SIZE);
}

TEST(QueryServerInfo, SecondReplyCannotSeeTheChallengeBytes)
{
    // Without clearing the buffer, this six-byte reply would read "bcd" left at index 6 by the challenge.
    FakeServerConfig config;
    config.challenge = ChallengeMode::Required;
    config.fixed_challenge = fake::ChallengeBytes { 'a', 'b', 'c', 'd' };
    config.reply = ReplyKind::Replay;
    // Six bytes is the shortest reply the parser accepts. The name starts at index 6, so here
    // every text lies past the datagram.
    config.replay = hex_bytes("ffffffff4900");
    auto server = start(config);
    ASSERT_TRUE(server);
    auto const info = query_server_info("127.0.0.1", port_of(*server), SHORT);
    EXPECT_TRUE(info.success) << info.error.value_or("");
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.map_name, "");
}

// One row of the failure table: how the fake server behaves, the exact error text, and how many
// datagrams the client may have sent by the time it gives up.
struct ProtocolCase {
    char const* what;
    FakeServerConfig config;
    std::string error;
    std::size_t requests_sent;
};

std::vector<ProtocolCase> protocol_cases()
{
    std::vector<ProtocolCase> cases;
    // Each row starts from a default configuration and changes just what it is about, so settings
    // cannot leak from one row to the next.
    auto add = [&](char const* what, auto configure, std::string error, std::size_t requests) {
        FakeServerConfig config;
        configure(config);
        cases.push_back({ what, std::move(config), std::move(error), requests });
    };
    // The server challenges the second request as well. In that round 0x41 counts as a wrong type,
    // so the query ends after two datagrams instead of looping.
    add(
        "a second challenge is not answered", [](auto& c) { c.challenge = ChallengeMode::Always; }, "Invalid response type: 0x41", 2);
    add(
        "GoldSource type byte", [](auto& c) { c.reply = ReplyKind::WrongType; }, "Invalid response type: 0x6D", 1);
    add(
        "wrong type after the challenge", [](auto& c) { c.challenge = ChallengeMode::Required; c.reply = ReplyKind::WrongType; }, "Invalid response type: 0x6D", 2);
    // A datagram larger than the buffer must be refused, not cut to 1,400 bytes and parsed as if
    // it were complete.
    add(
        "one byte over the buffer", [](auto& c) { c.reply = ReplyKind::Oversize; }, "Failed to receive: Message too long", 1);
    add(
        "far over the buffer", [](auto& c) { c.reply = ReplyKind::Oversize; c.oversize_bytes = 9000; }, "Failed to receive: Message too long", 1);
    add(
        "over the buffer after the challenge", [](auto& c) { c.challenge = ChallengeMode::Required; c.reply = ReplyKind::Oversize; },
        "Failed to receive after challenge: Message too long", 2);
    add(
        "five-byte reply", [](auto& c) { c.reply = ReplyKind::Short; }, "Response too short", 1);
    add(
        "five bytes after the challenge", [](auto& c) { c.challenge = ChallengeMode::Required; c.reply = ReplyKind::Short; },
        "Response too short after challenge", 2);
    // No replay bytes are set, so the server sends a datagram of length zero. For UDP that is a
    // valid receive with a count of 0, and it fails the parser's length check.
    add(
        "empty datagram", [](auto& c) { c.reply = ReplyKind::Replay; }, "Response too short", 1);
    // The first byte is FE instead of FF, which marks one part of a split reply.
    add(
        "split reply", [](auto& c) { c.reply = ReplyKind::Replay; c.replay = hex_bytes("feffffff00000000020001"); }, "Invalid response header", 1);
    add(
        "split reply after the challenge", [](auto& c) { c.challenge = ChallengeMode::Required; c.reply = ReplyKind::Replay; c.replay = hex_bytes("feffffff0000000002"); },
        "Invalid response header after challenge", 2);
    add(
        "silence", [](auto& c) { c.reply = ReplyKind::Silent; }, "Failed to receive: " + TIMEOUT_TEXT, 1);
    add(
        "silence after the challenge", [](auto& c) { c.challenge = ChallengeMode::Required; c.reply = ReplyKind::Silent; },
        "Failed to receive after challenge: " + TIMEOUT_TEXT, 2);
    // A connected UDP socket takes datagrams from its peer's address and port alone. The system
    // drops this reply, so the client sees silence and times out.
    add(
        "a reply from another socket is ignored", [](auto& c) { c.reply_from_other_socket = true; }, "Failed to receive: " + TIMEOUT_TEXT, 1);
    return cases;
}

TEST(QueryServerInfo, FailsAsTheProtocolTableSays)
{
    for (auto const& c : protocol_cases()) {
        SCOPED_TRACE(c.what);
        auto server = start(c.config);
        ASSERT_TRUE(server);
        auto const port = port_of(*server);
        // The short timeout matters here, because the silent rows wait it out in full.
        EXPECT_EQ(query_server_info("127.0.0.1", port, SHORT), failed_server_info("127.0.0.1", port, c.error));
        // Shows that a bad reply never makes the client send its request again.
        EXPECT_EQ(server->received().size(), c.requests_sent);
    }
}

TEST(QueryServerInfo, AcceptsADatagramThatFillsTheBuffer)
{
    FakeServerConfig config;
    config.reply = ReplyKind::Replay;
    // Six leading bytes, padded to 1,400, fill the receive buffer exactly. No zero byte follows,
    // so the name runs to the buffer's end: 1400 - 6 = 1394 characters.
    config.replay = hex_bytes("ffffffff4911");
    config.replay.resize(1400, 'x');
    auto server = start(config);
    ASSERT_TRUE(server);
    auto const info = query_server_info("127.0.0.1", port_of(*server), SHORT);
    EXPECT_TRUE(info.success) << info.error.value_or("");
    EXPECT_EQ(info.name, std::string(1394, 'x'));
}

TEST(QueryServerInfo, SilentServerTimesOutAfterFiveSeconds)
{
    FakeServerConfig config;
    config.reply = ReplyKind::Silent;
    auto server = start(config);
    ASSERT_TRUE(server);
    auto const started = std::chrono::steady_clock::now();
    // Passes no options on purpose, so the default timeout is what gets measured.
    auto const info = query_server_info("127.0.0.1", port_of(*server));
    auto const waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(info.error, "Failed to receive: " + TIMEOUT_TEXT);
    // Only the lower bound: the default must not be shorter than five seconds.
    EXPECT_GE(waited, 5s - 10ms);
}

TEST(QueryServerInfo, ClosedPortFailsWithoutWaitingForTheTimeout)
{
    std::uint16_t closed_port = 0;
    {
        // Binding to port 0 lets the system choose a free port. Its number is read back and the
        // socket closed, which leaves a port where nobody listens.
        int const fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        closed_port = ntohs(address.sin_port);
        ::close(fd);
    }
    // The refusal arrives as an ICMP error long before the default five seconds.
    auto const port = std::to_string(closed_port);
    // On a connected UDP socket the refusal shows up as an error of the receive, not of the send,
    // hence the prefix. The default timeout is used, yet the text must not be the timeout's.
    EXPECT_EQ(query_server_info("127.0.0.1", port), failed_server_info("127.0.0.1", port, "Failed to receive: Connection refused"));
}

TEST(QueryServerInfo, BadPortTextsFailToConnectAndComeBackUnchanged)
{
    // 65536 is one past the largest port. The trailing space and the plus sign are there because
    // lenient number parsing, such as strtol's, would get 27015 from both.
    for (char const* port : { "abc", "65536", "", "-1", "27015 ", "+27015" }) {
        SCOPED_TRACE(port);
        EXPECT_EQ(query_server_info("127.0.0.1", port, SHORT), failed_server_info("127.0.0.1", port, "Failed to connect: invalid port value"));
    }
}

TEST(QueryServerInfo, PortTextIsKeptAsWritten)
{
    auto server = start({});
    ASSERT_TRUE(server);
    // Leading zeros do not change the number, so the server is still reached, but the record must
    // carry the caller's spelling and not a normalized one.
    auto const port = "00" + port_of(*server);
    auto const info = query_server_info("127.0.0.1", port, SHORT);
    EXPECT_TRUE(info.success) << info.error.value_or("");
    EXPECT_EQ(info.port, port);
}

TEST(QueryServerInfo, HostNameFromTheHostsFileIsResolved)
{
    auto server = start({});
    ASSERT_TRUE(server);
    auto const info = query_server_info("localhost", port_of(*server), SHORT);
    EXPECT_TRUE(info.success) << info.error.value_or("");
    // The record keeps the name that was asked for, not the address it resolved to.
    EXPECT_EQ(info.ip, "localhost");
}

TEST(QueryServerInfo, HostWithAZeroByteAfterALiteralAddressIsNotQueried)
{
    auto server = start({});
    ASSERT_TRUE(server);
    using namespace std::string_literals;
    auto const host = "127.0.0.1\0.example"s;
    EXPECT_EQ(query_server_info(host, port_of(*server), SHORT),
        failed_server_info(host, port_of(*server), "Failed to connect: host name contains a zero byte"));
    EXPECT_TRUE(server->received().empty());
}

TEST(QueryServerInfo, IPv6AddressCannotBeReachedFromTheIPv4Socket)
{
    // With and without brackets, the failure must come from connecting, so no server is needed.
    for (char const* host : { "::1", "[::1]" }) {
        SCOPED_TRACE(host);
        EXPECT_EQ(query_server_info(host, "27015", SHORT),
            failed_server_info(host, "27015", "Failed to connect: Address family not supported by protocol"));
    }
}

// A name the hosts file maps to IPv6 addresses only, so the test never asks a DNS server.
std::string ipv6_only_host_name()
{
    std::ifstream hosts("/etc/hosts");
    std::map<std::string, std::pair<int, int>> families;
    std::string line;
    while (std::getline(hosts, line)) {
        // Cuts off a comment; without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string address;
        // Blank lines and lines holding just a comment have no address field.
        if (!(fields >> address))
            continue;
        // A colon tells the families apart, since IPv4 addresses have none.
        bool const v6 = address.find(':') != std::string::npos;
        // Every further field on the line is a name for that address, counted per family: first
        // for IPv4, second for IPv6.
        for (std::string name; fields >> name;)
            (v6 ? families[name].second : families[name].first) += 1;
    }
    for (char const* name : { "ip6-localhost", "ip6-loopback" }) {
        auto const found = families.find(name);
        if (found != families.end() && found->second.first == 0 && found->second.second > 0)
            return name;
    }
    return {};
}

TEST(QueryServerInfo, HostNameWithOnlyIPv6AddressesFailsToConnect)
{
    auto const host = ipv6_only_host_name();
    // Depends on the machine's hosts file, so a missing name skips the test instead of failing it.
    if (host.empty())
        GTEST_SKIP() << "/etc/hosts maps no name to IPv6 addresses only";
    EXPECT_EQ(query_server_info(host, "27015", SHORT),
        failed_server_info(host, "27015", "Failed to connect: Address family not supported by protocol"));
}

}
}
