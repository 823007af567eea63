#include "query/query_server_info.hpp"

#include "fake_game_server.hpp"

#include <gtest/gtest.h>
#include <latch>
#include <set>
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
    std::set<std::uint16_t> client_ports;
    for (const auto& datagram : received)
        client_ports.insert(datagram.peer_port);
    EXPECT_EQ(client_ports.size(), QUERIES);
}

}
}
