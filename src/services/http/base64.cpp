/*
 * Turns bytes into padded base64 and back. Both directions rest on one alphabet string: the
 * encoder indexes it, and the decoder looks characters up in a reverse table built from it at
 * compile time. Encoding maps three bytes to four characters, while decoding feeds six bits at a
 * time through an accumulator, so white space may fall anywhere.
 */
#include "base64.hpp"

#include <array>
#include <cstdint>

namespace vorn::services::http {

namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> make_reverse()
{
    std::array<std::int8_t, 256> table {};
    // -1 marks a byte outside the alphabet; real values are 0 to 63, so the sign alone tells them
    // apart.
    table.fill(-1);
    for (std::size_t i = 0; i < ALPHABET.size(); ++i)
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto REVERSE = make_reverse();

}

std::string base64_encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        auto n = (std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16) | (std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8)
            | std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += ALPHABET[(n >> 6) & 63];
        out += ALPHABET[n & 63];
    }
    auto rest = bytes.size() - i;
    if (rest > 0) {
        auto n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2)
            n |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += rest == 2 ? ALPHABET[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Result<std::string> base64_decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        auto value = REVERSE[static_cast<unsigned char>(c)];
        if (value < 0 || padding > 0)
            return make_error(ErrorCode::InvalidArgument, "invalid base64 data");
        // Never cleared: spent bits shift out at the top, and only the low `bits` bits still
        // count. "TWE" gives 'M' after two characters with 4 bits left, then 'a' after the third
        // with 2 left, which are dropped.
        buffer = (buffer << 6) | std::uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    // A lone character in the last group carries no whole byte.
    if (bits >= 6 || padding > 2)
        return make_error(ErrorCode::InvalidArgument, "invalid base64 data");
    return out;
}

}
