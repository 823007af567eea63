/*
 * Finds the first fault in text meant to be UTF-8 and trims Unicode white space from both ends.
 * Trimming steps over whole sequences, forward from the front and then backward from the end, and
 * decodes each to test its code point. The result is a view into the caller's bytes, which must
 * outlive it.
 */
#include "accounts/utf8_text.hpp"

#include "common/utf8.hpp"

#include <cstdint>

namespace vorn::accounts {

namespace {

std::size_t sequence_at(std::string_view bytes, std::size_t at)
{
    return utf8_sequence_length(bytes.substr(at));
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
        // For E3 80 80 this gives 3 shifted by 12, so 0x3000, which counts as white space.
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
    if (auto at = first_invalid_utf8(bytes))
        return "invalid utf-8 sequence starting at byte " + std::to_string(*at);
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
        // Walks back over continuation bytes to the lead byte: in "a" followed by C2 A0, end goes
        // from 3 to 1. A sequence that does not reach exactly to end stops the trimming.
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
