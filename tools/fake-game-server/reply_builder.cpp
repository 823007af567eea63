/*
 * Encodes the server's replies as raw bytes and recognises the one request it answers. Both reply
 * builders start from append_header and then add their fields in wire order, which has no tags or
 * lengths, so the order of the calls is the format. parse_hex is separate and turns typed hex into
 * bytes for the settings.
 */
#include "reply_builder.hpp"

#include <algorithm>

namespace vorn::fake {

namespace {

// The length of 20 includes the zero byte; with the 5 header bytes it makes up the 25 of a bare
// request.
constexpr std::string_view REQUEST_PAYLOAD { "Source Engine Query\0", 20 };

void append_header(std::vector<std::uint8_t>& out, std::uint8_t type)
{
    out.insert(out.end(), { 0xFF, 0xFF, 0xFF, 0xFF, type });
}

void append_cstring(std::vector<std::uint8_t>& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}

std::vector<std::uint8_t> build_info_reply(FakeServerInfo const& info)
{
    std::vector<std::uint8_t> out;
    append_header(out, 0x49);
    out.push_back(info.protocol);
    append_cstring(out, info.name);
    append_cstring(out, info.map);
    append_cstring(out, info.folder);
    append_cstring(out, info.game);
    // Low byte first: 730 is 0x02DA and goes out as DA 02.
    out.push_back(static_cast<std::uint8_t>(info.app_id & 0xFF));
    out.push_back(static_cast<std::uint8_t>(info.app_id >> 8));
    out.insert(out.end(), { info.players, info.max_players, info.bots, info.server_type, info.environment });
    out.push_back(info.password ? 1 : 0);
    out.push_back(info.vac ? 1 : 0);
    append_cstring(out, info.version);
    return out;
}

std::vector<std::uint8_t> build_challenge_reply(ChallengeBytes const& challenge)
{
    std::vector<std::uint8_t> out;
    append_header(out, 0x41);
    out.insert(out.end(), challenge.begin(), challenge.end());
    return out;
}

bool is_info_request(std::span<const std::uint8_t> datagram)
{
    // Must come first, as it keeps the fixed offsets below in range. The 4 extra bytes of a
    // 29-byte request are not examined here; handle() compares them.
    if (datagram.size() != 25 && datagram.size() != 29)
        return false;
    if (!std::all_of(datagram.begin(), datagram.begin() + 4, [](std::uint8_t b) { return b == 0xFF; }) || datagram[4] != 0x54)
        return false;
    return std::equal(REQUEST_PAYLOAD.begin(), REQUEST_PAYLOAD.end(), datagram.begin() + 5,
        [](char expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

std::optional<std::vector<std::uint8_t>> parse_hex(std::string_view text)
{
    std::vector<std::uint8_t> out;
    // Holds the first digit of a pair, or -1 between bytes. For "0A" it becomes 0, then 0 << 4 |
    // 10 gives 10.
    int high = -1;
    for (char const c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r')
            continue;
        int const digit = hex_digit(c);
        if (digit < 0)
            return std::nullopt;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // A digit is left without a partner, as in "abc". Empty text passes and yields an empty
    // vector.
    if (high >= 0)
        return std::nullopt;
    return out;
}

}
