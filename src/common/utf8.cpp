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

std::string to_valid_utf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        if (auto length = utf8_sequence_length(bytes)) {
            text += bytes.substr(0, length);
            bytes.remove_prefix(length);
            continue;
        }
        auto length = expected_length(static_cast<std::uint8_t>(bytes[0]));
        text += REPLACEMENT;
        bytes.remove_prefix(length == 0 ? 1 : fitting_prefix(bytes, length));
    }
    return text;
}

}
