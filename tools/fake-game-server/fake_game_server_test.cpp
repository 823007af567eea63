/*
 * Drives a real FakeGameServer over loopback UDP and checks what comes back. Each server test
 * starts its own server on a free port and sends datagrams through a Client, whose ask() pairs one
 * send with one receive. Since silence shows up as an empty vector after the time-out, tests can
 * also assert that no reply came. The last test covers parse_hex without a socket.
 */
#include "fake_game_server.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace vorn::fake {
namespace {

const std::vector<std::uint8_t> REQUEST = [] {
    // The explicit length of 25 keeps the zero byte at the end, which a plain C string would lose:
    // 4 bytes of 0xFF, the T, 19 letters and spaces, and the zero.
    constexpr std::string_view request { "\xFF\xFF\xFF\xFFTSource Engine Query\0", 25 };
    return std::vector<std::uint8_t>(request.begin(), request.end());
}();

// A plain client socket connected to the server, with a short receive time-out.
class Client {
public:
    explicit Client(std::uint16_t port)
        : m_fd(::socket(AF_INET, SOCK_DGRAM, 0))
    {
        timeval timeout { 0, 300'000 };
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        // Connecting makes the kernel deliver datagrams from this address and port alone. EXPECT
        // is used because ASSERT macros return from the function, which a constructor does not
        // allow.
        EXPECT_EQ(::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    }
    ~Client() { ::close(m_fd); }

    // Returns an empty vector on a time-out or error; a reply beyond 4096 bytes would be cut.
    std::vector<std::uint8_t> ask(const std::vector<std::uint8_t>& datagram)
    {
        ::send(m_fd, datagram.data(), datagram.size(), 0);
        std::vector<std::uint8_t> reply(4096);
        const auto count = ::recv(m_fd, reply.data(), reply.size(), 0);
        reply.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
        return reply;
    }

private:
    int m_fd;
};

// Drops the 5 header bytes of a 9-byte challenge reply and appends the other 4 to the request,
// giving 29 bytes. The reply must hold at least 5 bytes, so tests check its size first.
std::vector<std::uint8_t> with_challenge(const std::vector<std::uint8_t>& challenge_reply)
{
    auto request = REQUEST;
    request.insert(request.end(), challenge_reply.begin() + 5, challenge_reply.end());
    return request;
}

TEST(FakeGameServer, RequiredChallengeIsRepeatedUntilAnswered)
{
    FakeServerConfig config;
    config.challenge = ChallengeMode::Required;
    auto server = FakeGameServer::start(config);
    ASSERT_TRUE(server) << server.error().message;
    Client client((*server)->port());

    const auto challenge = client.ask(REQUEST);
    ASSERT_EQ(challenge.size(), 9u);
    EXPECT_EQ(challenge[4], 0x41);
    // Holds because the same Client keeps its source port, and the server stores challenges by
    // endpoint.
    EXPECT_EQ(client.ask(REQUEST), challenge) << "a bare request gets the same challenge again";
    auto wrong = with_challenge(challenge);
    // Flipping every bit of the last byte guarantees a mismatch while the length stays valid.
    wrong.back() ^= 0xFF;
    EXPECT_EQ(client.ask(wrong), challenge);
    EXPECT_EQ(client.ask(with_challenge(challenge)), build_info_reply(config.info));
}

TEST(FakeGameServer, AlwaysChallengesEvenAnAnsweredChallenge)
{
    FakeServerConfig config;
    config.challenge = ChallengeMode::Always;
    auto server = FakeGameServer::start(config);
    ASSERT_TRUE(server) << server.error().message;
    Client client((*server)->port());
    const auto challenge = client.ask(REQUEST);
    ASSERT_EQ(challenge.size(), 9u);
    const auto second = client.ask(with_challenge(challenge));
    ASSERT_EQ(second.size(), 9u);
    // The type is checked rather than a difference from the first challenge, as two random values
    // may coincide.
    EXPECT_EQ(second[4], 0x41);
}

TEST(FakeGameServer, IgnoresDatagramsThatAreNoInformationRequest)
{
    auto server = FakeGameServer::start({});
    ASSERT_TRUE(server) << server.error().message;
    Client client((*server)->port());
    EXPECT_TRUE(client.ask({ 0xFF, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0xFF }).empty());
    EXPECT_EQ((*server)->replies_sent(), 0u);
    // The datagram is recorded before it is judged, so it counts here although it got no reply.
    EXPECT_EQ((*server)->received().size(), 1u);
}

TEST(FakeGameServer, EchoSendsEveryDatagramBack)
{
    FakeServerConfig config;
    config.reply = ReplyKind::Echo;
    auto server = FakeGameServer::start(config);
    ASSERT_TRUE(server) << server.error().message;
    Client client((*server)->port());
    EXPECT_EQ(client.ask({ 1, 2, 3 }), (std::vector<std::uint8_t> { 1, 2, 3 }));
}

TEST(ParseHex, ReadsDigitsAndRefusesTheRest)
{
    EXPECT_EQ(parse_hex("ff 0A\n10"), (std::vector<std::uint8_t> { 0xFF, 0x0A, 0x10 }));
    EXPECT_EQ(parse_hex(""), std::vector<std::uint8_t> {});
    EXPECT_FALSE(parse_hex("abc"));
    EXPECT_FALSE(parse_hex("zz"));
}

}
}
