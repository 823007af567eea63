#include "common/utf8.hpp"

#include <cstdint>

namespace vorn {

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

std::size_t expected_length(std::uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The byte after the lead has a narrower range for some leads; that rules out overlong forms,
// surrogates and values past U+10FFFF.
bool fits(std::uint8_t lead, std::size_t position, std::uint8_t byte)
{
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (position == 1) {
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
        else if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    }
    return byte >= low && byte <= high;
}

// How many bytes of the sequence at the start fit, up to the length its lead announces.
std::size_t fitting_prefix(std::string_view bytes, std::size_t length)
{
    auto lead = static_cast<std::uint8_t>(bytes[0]);
    std::size_t taken = 1;
    while (taken < length && taken < bytes.size() && fits(lead, taken, static_cast<std::uint8_t>(bytes[taken])))
        ++taken;
    return taken;
}

// The code point of one well-formed sequence.
char32_t decode_sequence(std::string_view sequence)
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

// Calls `sequence` for each well-formed sequence and `invalid` for each maximal ill-formed subpart.
template<typename Sequence, typename Invalid>
void for_each_sequence(std::string_view bytes, Sequence sequence, Invalid invalid)
{
    while (!bytes.empty()) {
        if (auto length = utf8_sequence_length(bytes)) {
            sequence(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        auto length = expected_length(static_cast<std::uint8_t>(bytes[0]));
        invalid();
        bytes.remove_prefix(length == 0 ? 1 : fitting_prefix(bytes, length));
    }
}

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A)
        || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_continuation(char c) { return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80; }

}

std::size_t utf8_sequence_length(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    auto length = expected_length(static_cast<std::uint8_t>(bytes[0]));
    if (length <= 1)
        return length;
    return fitting_prefix(bytes, length) == length ? length : 0;
}

std::optional<std::size_t> first_invalid_utf8(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto length = utf8_sequence_length(bytes.substr(at));
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

bool is_valid_utf8(std::string_view bytes) { return !first_invalid_utf8(bytes); }

std::optional<std::string> utf8_fault(std::string_view bytes)
{
    if (auto at = first_invalid_utf8(bytes))
        return "invalid utf-8 sequence starting at byte " + std::to_string(*at);
    return std::nullopt;
}

std::string to_valid_utf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for_each_sequence(bytes, [&](std::string_view sequence) { text += sequence; }, [&] { text += REPLACEMENT; });
    return text;
}

std::u32string decode_utf8(std::string_view bytes)
{
    std::u32string points;
    points.reserve(bytes.size());
    for_each_sequence(bytes, [&](std::string_view sequence) { points.push_back(decode_sequence(sequence)); },
        [&] { points.push_back(U'\uFFFD'); });
    return points;
}

void append_utf8(std::string& out, char32_t c)
{
    auto put = [&](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

std::string encode_utf8(std::u32string_view code_points)
{
    std::string out;
    out.reserve(code_points.size());
    for (auto c : code_points)
        append_utf8(out, c);
    return out;
}

std::string_view trim_white_space(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto length = utf8_sequence_length(text.substr(begin));
        if (length == 0 || !is_white_space(decode_sequence(text.substr(begin, length))))
            break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && is_continuation(text[start]))
            --start;
        if (utf8_sequence_length(text.substr(start)) != end - start || !is_white_space(decode_sequence(text.substr(start, end - start))))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}
