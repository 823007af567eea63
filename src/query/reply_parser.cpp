/*
 * Turns a received buffer into a challenge, a server record or an error. Length, header and type
 * are checked in that order, and then the fields are read one after another, each starting where
 * the last one ended. Texts may run past the datagram into the buffer's zeros, so nothing after
 * the length check depends on the count except the challenge test.
 */
#include "query/reply_parser.hpp"

#include "common/utf8.hpp"

#include <algorithm>
#include <span>

namespace vorn::query {

namespace {

constexpr std::uint8_t CHALLENGE_TYPE = 0x41;
constexpr std::uint8_t INFO_TYPE = 0x49;
constexpr std::size_t HEADER_SIZE = 4;
// Header, type byte and one byte more.
constexpr std::size_t MINIMUM_REPLY = 6;
// Header, type byte and four challenge bytes: 4 + 1 + 4.
constexpr std::size_t CHALLENGE_REPLY = 9;
// Larger counts come from replies that do not follow the protocol's player limit.
constexpr std::uint8_t MAX_PLAYERS_LIMIT = 67;

// A byte without a name becomes the one character whose code point is the byte's value.
std::string code_point_text(std::uint8_t byte)
{
    if (byte < 0x80)
        return std::string(1, static_cast<char>(byte));
    // Two-byte UTF-8: 0xE9 becomes C3 A9.
    return { static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F)) };
}

std::string server_type_text(std::uint8_t byte)
{
    switch (byte) {
    case 'd':
        return "dedicated";
    case 'l':
        return "non-dedicated";
    case 'p':
        return "sourcetv";
    default:
        return code_point_text(byte);
    }
}

std::string environment_text(std::uint8_t byte)
{
    switch (byte) {
    case 'l':
        return "Linux";
    case 'w':
        return "Windows";
    case 'm':
    case 'o':
        return "Mac";
    default:
        return code_point_text(byte);
    }
}

std::string hex_byte(std::uint8_t byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return { digits[byte >> 4], digits[byte & 0x0F] };
}

bool header_is_single_packet(ReceiveBuffer const& buffer)
{
    return std::all_of(buffer.begin(), buffer.begin() + HEADER_SIZE, [](std::uint8_t byte) { return byte == 0xFF; });
}

ServerInfo parse_info(ReceiveBuffer const& buffer)
{
    constexpr std::size_t end = RECEIVE_BUFFER_SIZE;
    ServerInfo info;
    info.success = true;

    // Byte 5, the protocol version, is not kept.
    std::size_t p = 6;
    // No check is needed between the texts: a start past the end gives an empty text and a
    // position still further on.
    auto name = read_cstring(buffer, p);
    info.name = std::move(name.text);
    auto map_name = read_cstring(buffer, name.next);
    info.map_name = std::move(map_name.text);
    auto const folder = read_cstring(buffer, map_name.next);
    auto game = read_cstring(buffer, folder.next);
    info.game = std::move(game.text);
    p = game.next;

    // The application id is read past.
    if (p + 2 <= end)
        p += 2;
    // The counts are read together or not at all. If they do not fit, p stays put and the next
    // fields take the bytes that are left.
    if (p + 3 <= end) {
        info.players = buffer[p];
        info.max_players = buffer[p + 1];
        info.bots = buffer[p + 2];
        p += 3;
    }
    if (p < end)
        info.server_type = server_type_text(buffer[p]);
    if (p + 1 < end)
        info.environment = environment_text(buffer[p + 1]);
    if (p + 2 < end)
        info.password = buffer[p + 2] != 0;
    if (p + 3 < end)
        info.vac = buffer[p + 3] != 0;
    if (p + 4 < end)
        info.version = read_cstring(buffer, p + 4).text;

    // One implausible maximum discredits all the counts, so they are cleared together.
    if (info.max_players > MAX_PLAYERS_LIMIT) {
        info.players = info.max_players = info.bots = info.real_players = 0;
    } else {
        // A server may report more bots than players; 3 - 5 must give 0, not -2.
        info.real_players = std::max(info.players - info.bots, 0);
    }
    return info;
}

}

CString read_cstring(ReceiveBuffer const& buffer, std::size_t start)
{
    // Must come before the iterator arithmetic, which may not go past the buffer's end.
    if (start >= buffer.size())
        return { {}, start + 1 };
    auto const begin = buffer.begin() + static_cast<std::ptrdiff_t>(start);
    auto const terminator = std::find(begin, buffer.end(), std::uint8_t { 0 });
    auto const length = static_cast<std::size_t>(terminator - begin);
    // Without a terminator, next is 1401, one past the end, so later reads find nothing.
    return { to_valid_utf8(std::string_view(reinterpret_cast<char const*>(buffer.data()) + start, length)), start + length + 1 };
}

Result<Reply> interpret_reply(ReceiveBuffer const& buffer, std::size_t count, ReplyRound round)
{
    bool const first = round == ReplyRound::First;
    if (count < MINIMUM_REPLY)
        return make_error(first ? "Response too short" : "Response too short after challenge");
    // A split reply (FE FF FF FF) is refused here too: it is never reassembled.
    if (!header_is_single_packet(buffer))
        return make_error(first ? "Invalid response header" : "Invalid response header after challenge");
    // A challenge of fewer than nine bytes falls through and is reported as wrong type 0x41.
    if (first && buffer[4] == CHALLENGE_TYPE && count >= CHALLENGE_REPLY)
        return Challenge { buffer[5], buffer[6], buffer[7], buffer[8] };
    if (buffer[4] != INFO_TYPE)
        return make_error("Invalid response type: 0x" + hex_byte(buffer[4]));
    return parse_info(buffer);
}

}
