#include "accounts/utf8_text.hpp"

#include <cstdint>

namespace vorn::accounts {

namespace {

// Length of the well-formed sequence at `at`, 0 when none starts there. Rules out overlong
// forms, surrogates and code points above U+10FFFF.
std::size_t sequence_at(std::string_view bytes, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    std::uint8_t const lead = byte(at);
    std::size_t length = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (at + length > bytes.size())
        return 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    }
    return length;
}

char32_t decode(std::string_view sequence)
{
    auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<std::uint8_t>(sequence[i])); };
    switch (sequence.size()) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_continuation(char c)
{
    return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80;
}

}

std::optional<std::string> utf8_fault(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto length = sequence_at(bytes, at);
        if (length == 0)
            return "invalid utf-8 sequence starting at byte " + std::to_string(at);
        at += length;
    }
    return std::nullopt;
}

std::string_view trim_white_space(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto length = sequence_at(text, begin);
        if (length == 0 || !is_white_space(decode(text.substr(begin, length))))
            break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && is_continuation(text[start]))
            --start;
        if (sequence_at(text, start) != end - start || !is_white_space(decode(text.substr(start, end - start))))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}
