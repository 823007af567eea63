// Real servers' datagrams, through the parser and through a loopback server that replays them.
// Expectations hold only the fields this client reads: the folder, the id, the extra data after
// the version text and everything else the datagrams carry are not part of ServerInfo.

#include "fake_game_server.hpp"
#include "query/a2s_request.hpp"
#include "query/query_server_info.hpp"
#include "query/reply_parser.hpp"
#include "test_bytes.hpp"

#include <gtest/gtest.h>

namespace vorn::query {
namespace {

// What one recorded datagram must decode to. Server type, environment and version are string views
// because they carry their length: a text holding U+0000 would come out empty from a plain C
// string.
struct Expected {
    char const* id;
    char const* error; // nullptr for a success
    char const* name;
    char const* map_name;
    char const* game;
    int players, max_players, bots, real_players;
    std::string_view server_type, environment;
    bool password, vac;
    std::string_view version;
};

using namespace std::string_view_literals;

// Each id is a key into the recorded datagrams. The real player count follows from the other
// columns, for example 27 - 16 = 11 for F-I5. Rows with an error leave the remaining columns
// empty, and those are not read.
const Expected EXPECTED[] = {
    { "F-I1", nullptr, "game2xs.com Counter-Strike Source #1", "de_dust", "Counter-Strike: Source", 5, 16, 4, 1, "dedicated", "Linux", false, false, "1.0.0.22" },
    { "F-I2", nullptr, "Sensemann SiN DM", "paradox", "SiN 1", 0, 16, 0, 0, "non-dedicated", "Windows", false, false, "1.0.0.0" },
    // The type byte is zero: a one-character text holding U+0000.
    { "F-I3", nullptr, "The Dude's dojo", "Soccer", "RagDollKungFu: Soccer", 1, 4, 0, 1, "\0"sv, "Windows", false, false, "2.3.0.0" },
    // The Ship puts three bytes before its version; read from four past the type byte, they lead the version text.
    { "F-I4", nullptr, "Ship Server", "batavier", "The Ship", 1, 5, 0, 1, "non-dedicated", "Windows", false, false, "\x01\x03\x03"
                                                                                                                    "1.0.0.4"sv },
    // Here the first of those bytes is zero, so the version text is empty.
    { "F-I5", nullptr, "RKSzone.com | US Chicago | The Ship | Hunt", "atalanta", "The Ship", 27, 32, 16, 11, "dedicated", "Windows", false, true, "" },
    { "F-I6", nullptr, "BombGame by xPaw & Co.", "de_dust2", "Counter-Strike: Global Offensive", 0, 16, 0, 0, "dedicated", "Linux", false, true, "1.35.0.7" },
    { "F-I7", nullptr, "\xD0\x93\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4 \xD0\x98\xD0\xBD\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x86\xD0\xB8\xD0\xB9 | "
                       "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 DarkRP",
        "rp_bangclaw", "DarkRP", 33, 40, 0, 33, "dedicated", "Linux", false, true, "15.08.10" },
    { "F-I8", nullptr, " FirePowered.org | Unusual Trade | !jackpot", "trade_unusual_center_v3", "Unusual Trading", 32, 32, 0, 32, "dedicated", "Linux", false, true, "3032525" },
    { "F-I9", nullptr, "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
                       "skial.com | PAYLOAD+ | US \xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88",
        "pl_badwater_pro_v12_skial", "\xE2\x96\x88\xE2\x96\x88 Skial \xE2\x96\x88\xE2\x96\x88", 32, 32, 0, 32, "dedicated", "Linux", false, true, "7182415" },
    { "F-G2", "Invalid response type: 0x6D", "", "", "", 0, 0, 0, 0, "", "", false, false, "" },
    { "F-G3", "Invalid response type: 0x6D", "", "", "", 0, 0, 0, 0, "", "", false, false, "" },
};

// Builds the complete record a row stands for, so the tests compare every field at once. The
// address is a parameter because the parser leaves it empty while the full client fills it in.
ServerInfo expected_info(Expected const& e, std::string_view ip, std::string_view port)
{
    if (e.error)
        return failed_server_info(ip, port, e.error);
    ServerInfo info;
    info.success = true;
    info.ip = ip;
    info.port = port;
    info.name = e.name;
    info.map_name = e.map_name;
    info.game = e.game;
    info.players = e.players;
    info.max_players = e.max_players;
    info.bots = e.bots;
    info.real_players = e.real_players;
    info.server_type = e.server_type;
    info.environment = e.environment;
    info.password = e.password;
    info.vac = e.vac;
    info.version = e.version;
    return info;
}

// Decodes without a socket, giving the same record type as the client so that both paths share one
// table. An error becomes a failed record with empty address texts. A challenge would make
// std::get throw, which GoogleTest reports as a failure.
ServerInfo parse_directly(std::vector<std::uint8_t> const& datagram)
{
    auto reply = interpret_reply(receive_buffer(datagram), datagram.size(), ReplyRound::First);
    if (!reply)
        return failed_server_info("", "", reply.error().message);
    return std::get<ServerInfo>(*reply);
}

// Catches a recorded reply that was added without a row in the table. Each matching id adds 1; the
// request F-R1 and the challenge F-C1 have other prefixes and are not counted. The opposite case,
// a row without a datagram, makes the lookup with at() throw in the tests below.
TEST(RecordedDatagrams, EveryInformationReplyIsCovered)
{
    std::size_t replies = 0;
    for (auto const& [id, datagram] : recorded_datagrams())
        replies += id.starts_with("F-I") || id.starts_with("F-G");
    EXPECT_EQ(replies, std::size(EXPECTED));
}

TEST(RecordedDatagrams, ParseAsTheClientReadsThem)
{
    for (auto const& e : EXPECTED) {
        SCOPED_TRACE(e.id);
        // The parser sets neither ip nor port, so both are expected empty.
        EXPECT_EQ(parse_directly(recorded_datagrams().at(e.id)), expected_info(e, "", ""));
    }
}

// Sends the same rows through real sockets. The expected records differ from the direct parse in
// nothing but the address, since parser errors reach the caller without a prefix.
TEST(RecordedDatagrams, ComeBackTheSameThroughALoopbackServer)
{
    for (auto const& e : EXPECTED) {
        SCOPED_TRACE(e.id);
        fake::FakeServerConfig config;
        config.reply = fake::ReplyKind::Replay;
        config.replay = recorded_datagrams().at(e.id);
        // A new server for each row, because the replayed datagram is part of the configuration it
        // starts with.
        auto server = fake::FakeGameServer::start(config);
        ASSERT_TRUE(server) << server.error().message;
        auto const port = std::to_string((*server)->port());
        EXPECT_EQ(query_server_info("127.0.0.1", port, { std::chrono::seconds(2) }), expected_info(e, "127.0.0.1", port));
    }
}

// Ties the request builder to bytes recorded from a real client; the other tests take their
// expected request from the builder itself and could not notice a change in it.
TEST(RecordedDatagrams, RequestMatchesARealClientsBytes)
{
    auto const& recorded = recorded_datagrams().at("F-R1");
    auto const request = info_request();
    // The parentheses matter: with braces this would be a vector of two iterators instead of the
    // bytes between them.
    EXPECT_EQ(std::vector(request.begin(), request.end()), recorded);
}

TEST(RecordedDatagrams, RecordedChallengeIsAnsweredWithItsBytes)
{
    auto const& challenge = recorded_datagrams().at("F-C1");
    auto reply = interpret_reply(receive_buffer(challenge), challenge.size(), ReplyRound::First);
    ASSERT_TRUE(reply);
    ASSERT_TRUE(std::holds_alternative<Challenge>(*reply));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(std::get<Challenge>(*reply), (Challenge { 0x4B, 0xA1, 0xD5, 0x22 }));

    fake::FakeServerConfig config;
    config.challenge = fake::ChallengeMode::Required;
    // The second half plays the whole exchange: the server demands the recorded challenge and then
    // replays F-I6 as the information reply.
    config.fixed_challenge = fake::ChallengeBytes { 0x4B, 0xA1, 0xD5, 0x22 };
    config.reply = fake::ReplyKind::Replay;
    config.replay = recorded_datagrams().at("F-I6");
    auto server = fake::FakeGameServer::start(config);
    ASSERT_TRUE(server) << server.error().message;
    auto const info = query_server_info("127.0.0.1", std::to_string((*server)->port()), { std::chrono::seconds(2) });
    EXPECT_TRUE(info.success) << info.error.value_or("");
    EXPECT_EQ(info.name, "BombGame by xPaw & Co.");

    auto const received = (*server)->received();
    ASSERT_EQ(received.size(), 2u);
    auto expected_repeat = recorded_datagrams().at("F-R1");
    // Skips the four header bytes and the type byte; what is left of the recorded datagram is the
    // challenge, which must follow the recorded request unchanged.
    expected_repeat.insert(expected_repeat.end(), challenge.begin() + 5, challenge.end());
    EXPECT_EQ(received[1].bytes, expected_repeat);
}

}
}
