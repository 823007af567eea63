#include "query/query_server_info.hpp"

#include "fake_game_server.hpp"

#include <gtest/gtest.h>
#include <latch>
#include <map>
#include <thread>

namespace vorn::query {
namespace {

TEST(QueryServerInfo, HundredQueriesInParallelEachOnItsOwnSocket)
{
    constexpr std::size_t QUERIES = 100;
    // Random challenges per client endpoint: a query that got another one's reply or challenge fails.
    fake::FakeServerConfig config;
    config.challenge = fake::ChallengeMode::Required;
    auto server = fake::FakeGameServer::start(config);
    ASSERT_TRUE(server) << server.error().message;
    const auto port = std::to_string((*server)->port());

    std::vector<ServerInfo> results(QUERIES);
    std::latch ready(QUERIES);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < QUERIES; ++i) {
            threads.emplace_back([&, i] {
                ready.arrive_and_wait();
                results[i] = query_server_info("127.0.0.1", port, { std::chrono::seconds(5) });
            });
        }
    }

    for (const auto& info : results) {
        EXPECT_TRUE(info.success) << info.error.value_or("");
        EXPECT_EQ(info.name, "Vorn Test Server");
        EXPECT_EQ(info.real_players, 8);
    }
    const auto received = (*server)->received();
    EXPECT_EQ(received.size(), 2 * QUERIES);
    // Each query sends its request and its challenge answer from one socket. The system may hand a
    // closed socket's port to a later query, so a port carries two datagrams per query that used it.
    std::map<std::uint16_t, std::size_t> per_port;
    for (const auto& datagram : received)
        ++per_port[datagram.peer_port];
    for (auto const& [port, count] : per_port)
        EXPECT_EQ(count % 2, 0u) << "port " << port;
    EXPECT_GT(per_port.size(), 1u);
}

}
}
