/*
 * Tests the reply decoding on hand-made datagrams, with no socket involved. Bytes come from a
 * reply builder or from hex text, are placed in a receive buffer and go to the parser with their
 * true length. Small helpers unwrap the result into a record or an error text, so that most cases
 * fit in a table. The edge cases are the zeros after a short datagram, the last bytes of the
 * buffer, and the player limit.
 */
#include "query/reply_parser.hpp"

#include "reply_builder.hpp"
#include "test_bytes.hpp"

#include <gtest/gtest.h>

namespace vorn::query {
namespace {

using fake::build_info_reply;
using fake::FakeServerInfo;

// Built by count, because a std::string made from the literal "\0" would be empty.
const std::string NUL_TEXT(1, '\0');

// Sets every field the parser can fill; ip, port and error keep their defaults, as the parser
// leaves them.
ServerInfo success(std::string name, std::string map_name, std::string game, int players, int max_players, int bots, int real_players,
    std::string server_type, std::string environment, bool password, bool vac, std::string version)
{
    ServerInfo info;
    info.success = true;
    info.name = std::move(name);
    info.map_name = std::move(map_name);
    info.game = std::move(game);
    info.players = players;
    info.max_players = max_players;
    info.bots = bots;
    info.real_players = real_players;
    info.server_type = std::move(server_type);
    info.environment = std::move(environment);
    info.password = password;
    info.vac = vac;
    info.version = std::move(version);
    return info;
}

// Passes the datagram's own size as the count, so the parser can tell received bytes from the rest
// of the buffer.
Result<Reply> interpret(std::vector<std::uint8_t> const& datagram, ReplyRound round = ReplyRound::First)
{
    return interpret_reply(receive_buffer(datagram), datagram.size(), round);
}

// For replies that must be information. Anything else records a failure and returns a default
// record, so the caller's comparison still runs and no std::get throws.
ServerInfo parsed(std::vector<std::uint8_t> const& datagram)
{
    auto reply = interpret(datagram);
    if (!reply) {
        ADD_FAILURE() << reply.error().message;
        return {};
    }
    if (!std::holds_alternative<ServerInfo>(*reply)) {
        ADD_FAILURE() << "a challenge, not an information reply";
        return {};
    }
    return std::get<ServerInfo>(*reply);
}

// An unexpected success becomes the text "(no error)", so it shows up as an ordinary mismatch
// against the expected message.
std::string error_of(std::vector<std::uint8_t> const& datagram, ReplyRound round = ReplyRound::First)
{
    auto reply = interpret(datagram, round);
    return reply ? "(no error)" : reply.error().message;
}

// Takes a callable that edits a default server description, so a test names just the fields it
// cares about.
FakeServerInfo with(auto change)
{
    FakeServerInfo info;
    change(info);
    return info;
}

TEST(InterpretReply, ReadsEveryFieldOfAFullReply)
{
    const FakeServerInfo info;
    EXPECT_EQ(parsed(build_info_reply(info)),
        success("Vorn Test Server", "de_dust2", "Counter-Strike 2", 10, 32, 2, 8, "dedicated", "Linux", false, true, "1.40.2.3"));
}

TEST(InterpretReply, MapsServerTypeBytes)
{
    // Letters are matched by case, so 'D' is not 'd'. Unknown bytes become the character with that
    // code point: 0xE9 is U+00E9, which is C3 A9 in UTF-8. A zero byte gives a text of one NUL,
    // not an empty one.
    const struct {
        std::uint8_t byte;
        std::string text;
    } cases[] = {
        { 'd', "dedicated" },
        { 'l', "non-dedicated" },
        { 'p', "sourcetv" },
        { 'x', "x" },
        { 'D', "D" },
        { 0x00, NUL_TEXT },
        { 0xE9, "\xC3\xA9" },
        { 0xFF, "\xC3\xBF" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsed(build_info_reply(with([&](auto& i) { i.server_type = c.byte; }))).server_type, c.text);
    }
}

TEST(InterpretReply, MapsEnvironmentBytes)
{
    // Both 'm' and 'o' mean Mac. 0x80 is the first value that needs two bytes in UTF-8, C2 80.
    const struct {
        std::uint8_t byte;
        std::string text;
    } cases[] = {
        { 'l', "Linux" },
        { 'w', "Windows" },
        { 'm', "Mac" },
        { 'o', "Mac" },
        { 'L', "L" },
        { 0x00, NUL_TEXT },
        { 0x80, "\xC2\x80" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsed(build_info_reply(with([&](auto& i) { i.environment = c.byte; }))).environment, c.text);
    }
}

TEST(InterpretReply, AppliesTheCountRule)
{
    // 67 is the last maximum that keeps the counts and 68 the first that clears them, even with
    // plausible players and bots. With 60 players and 5 bots, 55 are real; with 3 and 5 the
    // difference is held at 0.
    const struct {
        char const* what;
        std::uint8_t players, max_players, bots;
        int expected_players, expected_max, expected_bots, expected_real;
    } cases[] = {
        { "67 keeps the counts", 60, 67, 5, 60, 67, 5, 55 },
        { "68 clears them all", 3, 68, 1, 0, 0, 0, 0 },
        { "255 clears them all", 255, 255, 255, 0, 0, 0, 0 },
        { "more bots than players gives no real players", 3, 10, 5, 3, 10, 5, 0 },
        { "only bots", 4, 10, 4, 4, 10, 4, 0 },
        { "empty server", 0, 0, 0, 0, 0, 0, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const info = parsed(build_info_reply(with([&](auto& i) {
            i.players = c.players;
            i.max_players = c.max_players;
            i.bots = c.bots;
        })));
        EXPECT_EQ(info.players, c.expected_players);
        EXPECT_EQ(info.max_players, c.expected_max);
        EXPECT_EQ(info.bots, c.expected_bots);
        EXPECT_EQ(info.real_players, c.expected_real);
    }
}

TEST(InterpretReply, SixByteReplyReadsTheBufferZeros)
{
    // The four texts end at indexes 6 to 9, the id takes 10 and 11, and the counts 12 to 14. Type
    // and environment are then zero bytes inside the buffer, so each reads as one NUL character
    // rather than staying empty.
    EXPECT_EQ(parsed(hex_bytes("ffffffff4900")), success("", "", "", 0, 0, 0, 0, NUL_TEXT, NUL_TEXT, false, false, ""));
}

TEST(InterpretReply, FullBufferWithoutZeroByteIsAllName)
{
    auto datagram = hex_bytes("ffffffff4911");
    datagram.resize(RECEIVE_BUFFER_SIZE, 'a');
    // With no terminator the name takes 1400 - 6 = 1394 bytes and the next position is 1401, past
    // the end. Type and environment are not read at all, so here they are empty and not a NUL.
    EXPECT_EQ(parsed(datagram), success(std::string(1394, 'a'), "", "", 0, 0, 0, 0, "", "", false, false, ""));
}

TEST(InterpretReply, FieldsPastTheBufferEndKeepTheirEmptyValues)
{
    // Texts end at index 1394, so the id fits, the counts take the buffer's last three bytes
    // and nothing after them is read.
    auto datagram = hex_bytes("ffffffff4911");
    // The name covers indexes 6 to 1390, which is 1,385 characters. Four zeros end the texts, the
    // id takes 1395 and 1396, and the counts take 1397 to 1399.
    datagram.resize(1391, 'n');
    datagram.insert(datagram.end(), { 0, 0, 0, 0, 0x01, 0x02, 7, 20, 2 });
    ASSERT_EQ(datagram.size(), RECEIVE_BUFFER_SIZE);
    EXPECT_EQ(parsed(datagram), success(std::string(1385, 'n'), "", "", 7, 20, 2, 5, "", "", false, false, ""));

    // One byte later the counts no longer fit and stay zero; type and environment take the last two bytes.
    datagram = hex_bytes("ffffffff4911");
    // After the id the position is 1398, and 1398 + 3 exceeds 1400, so no count is read. The bytes
    // 7 and 20 then land in type and environment as "\x07" and "\x14".
    datagram.resize(1392, 'n');
    datagram.insert(datagram.end(), { 0, 0, 0, 0, 0x01, 0x02, 7, 20 });
    ASSERT_EQ(datagram.size(), RECEIVE_BUFFER_SIZE);
    EXPECT_EQ(parsed(datagram), success(std::string(1386, 'n'), "", "", 0, 0, 0, 0, "\x07", "\x14", false, false, ""));
}

TEST(InterpretReply, ReplacesInvalidUtf8InEveryText)
{
    // Covers a byte that is never valid, an overlong form, a sequence cut short by the terminator,
    // and a surrogate.
    auto const info = parsed(build_info_reply(with([](auto& i) {
        i.name = "bad\xFF"
                 "name";
        i.map = "de_\xC0\xAF";
        i.game = "cut\xE2\x82";
        i.version = "\xED\xA0\x80";
    })));
    EXPECT_EQ(info.name, "bad\xEF\xBF\xBDname");
    // The number of replacements is part of the check: two for the overlong pair, one for the cut
    // sequence, three for the surrogate.
    EXPECT_EQ(info.map_name, "de_\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(info.game, "cut\xEF\xBF\xBD");
    EXPECT_EQ(info.version, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(InterpretReply, RefusesMalformedFrames)
{
    // The order of the checks shows in the rows: five bytes with a good header and type still fail
    // on length, and "ffff" is too short before its header counts. An eight-byte challenge and a
    // second challenge both end as wrong type 0x41.
    const struct {
        char const* what;
        std::string hex;
        ReplyRound round;
        std::string error;
    } cases[] = {
        { "empty datagram", "", ReplyRound::First, "Response too short" },
        { "five bytes", "ffffffff49", ReplyRound::First, "Response too short" },
        { "split reply", "feffffff49110000", ReplyRound::First, "Invalid response header" },
        { "one header byte off", "ffffff0049110000", ReplyRound::First, "Invalid response header" },
        { "GoldSource reply", "ffffffff6d0000000000", ReplyRound::First, "Invalid response type: 0x6D" },
        { "player reply", "ffffffff440000", ReplyRound::First, "Invalid response type: 0x44" },
        { "challenge shorter than nine bytes", "ffffffff41010203", ReplyRound::First, "Invalid response type: 0x41" },
        { "short after challenge", "ffff", ReplyRound::AfterChallenge, "Response too short after challenge" },
        { "bad header after challenge", "feffffff49000000", ReplyRound::AfterChallenge, "Invalid response header after challenge" },
        { "second challenge", "ffffffff4101020304", ReplyRound::AfterChallenge, "Invalid response type: 0x41" },
        { "type byte zero", "ffffffff000000", ReplyRound::AfterChallenge, "Invalid response type: 0x00" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(error_of(hex_bytes(c.hex), c.round), c.error);
    }
}

TEST(InterpretReply, ReturnsTheChallengeOfAFirstReply)
{
    // Nine bytes, the shortest datagram that counts as a challenge; its value is the last four, in
    // the order received.
    auto reply = interpret(hex_bytes("ffffffff41a1b2c3d4"));
    ASSERT_TRUE(reply);
    ASSERT_TRUE(std::holds_alternative<Challenge>(*reply));
    EXPECT_EQ(std::get<Challenge>(*reply), (Challenge { 0xA1, 0xB2, 0xC3, 0xD4 }));
}

TEST(ReadCstring, StopsAtZeroOrTheBufferEnd)
{
    ReceiveBuffer buffer {};
    // Leaves "ab" followed by zeros, and a 'z' in the last byte with no terminator after it.
    buffer[10] = 'a';
    buffer[11] = 'b';
    buffer[RECEIVE_BUFFER_SIZE - 1] = 'z';
    // Starting on a zero gives an empty text and moves on by one, 12 to 13. A text that ends with
    // the buffer counts a terminator that is not there, giving 1401, and a start past the end
    // still advances by one, 1405 to 1406.
    const struct {
        std::size_t start;
        std::string text;
        std::size_t next;
    } cases[] = {
        { 10, "ab", 13 },
        { 12, "", 13 },
        { RECEIVE_BUFFER_SIZE - 1, "z", RECEIVE_BUFFER_SIZE + 1 },
        { RECEIVE_BUFFER_SIZE, "", RECEIVE_BUFFER_SIZE + 1 },
        { RECEIVE_BUFFER_SIZE + 5, "", RECEIVE_BUFFER_SIZE + 6 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.start);
        auto const read = read_cstring(buffer, c.start);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.next, c.next);
    }
}

}
}
