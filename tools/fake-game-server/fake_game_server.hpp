#pragma once

// A game server on 127.0.0.1 for tests, benchmarks and the demo. It answers from its own thread
// until destroyed:
//
//   FakeServerConfig config;
//   config.challenge = ChallengeMode::Required;
//   auto server = FakeGameServer::start(config);
//   query_server_info("127.0.0.1", std::to_string((*server)->port()));
//   auto seen = (*server)->received();               // the datagrams it got, in order

#include "common/error.hpp"
#include "reply_builder.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vorn::fake {

enum class ChallengeMode {
    Off,
    // Like real servers: each client endpoint gets a random challenge, and any request that does
    // not carry it (a bare one included) is answered with that challenge again.
    Required,
    // Every request, even one carrying the right challenge, gets a fresh challenge.
    Always,
};

enum class ReplyKind {
    Info,
    Replay,
    Silent,
    Oversize,
    Short,
    WrongType,
    // Sends every datagram back unchanged, whatever it is: the floor of a UDP round trip.
    Echo,
};

struct FakeServerConfig {
    FakeServerInfo info;
    ChallengeMode challenge { ChallengeMode::Off };
    std::optional<ChallengeBytes> fixed_challenge;
    ReplyKind reply { ReplyKind::Info };
    std::vector<std::uint8_t> replay;
    std::size_t oversize_bytes { 1401 };
    std::uint8_t wrong_type { 0x6D };
    // Replies leave from a second socket, so a client that checks its peer must ignore them.
    bool reply_from_other_socket { false };
    std::uint16_t port { 0 };
};

struct ReceivedDatagram {
    std::uint16_t peer_port { 0 };
    std::vector<std::uint8_t> bytes;
};

class FakeGameServer {
public:
    [[nodiscard]] static Result<std::unique_ptr<FakeGameServer>> start(FakeServerConfig config);

    FakeGameServer(FakeGameServer const&) = delete;
    FakeGameServer& operator=(FakeGameServer const&) = delete;
    ~FakeGameServer();

    [[nodiscard]] std::uint16_t port() const { return m_port; }
    // The first datagrams received (at most MAX_RECORDED), oldest first.
    [[nodiscard]] std::vector<ReceivedDatagram> received() const;
    [[nodiscard]] std::size_t replies_sent() const { return m_replies_sent.load(); }

    static constexpr std::size_t MAX_RECORDED = 4096;

private:
    FakeGameServer(FakeServerConfig config, int socket, int other_socket, int wake, std::uint16_t port);

    void run();
    void handle(std::span<const std::uint8_t> datagram, sockaddr_in const& peer);
    void reply(std::span<const std::uint8_t> datagram, sockaddr_in const& peer);
    ChallengeBytes next_challenge();
    [[nodiscard]] std::vector<std::uint8_t> payload() const;

    FakeServerConfig m_config;
    int m_socket { -1 };
    int m_other_socket { -1 };
    int m_wake { -1 };
    std::uint16_t m_port { 0 };
    std::atomic<std::size_t> m_replies_sent { 0 };
    mutable std::mutex m_mutex;
    std::vector<ReceivedDatagram> m_received;
    std::unordered_map<std::uint64_t, ChallengeBytes> m_challenges;
    std::mt19937 m_random;
    std::thread m_thread;
};

}
