#include "query/utf8_lossy.hpp"

namespace vorn::query {

namespace {

constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting with `lead`, 0 when it cannot start one.
std::size_t sequence_length(std::uint8_t lead)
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

// The second byte's range depends on the lead byte; this rules out overlong forms,
// surrogates and code points above U+10FFFF.
bool second_byte_fits(std::uint8_t lead, std::uint8_t byte)
{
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
    return byte >= low && byte <= high;
}

}

std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        const std::size_t length = sequence_length(lead);
        if (length == 1) {
            text.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        if (length == 0) {
            text += REPLACEMENT;
            ++i;
            continue;
        }
        // Consume continuation bytes while they fit; a sequence cut short is one replacement.
        std::size_t taken = 1;
        while (taken < length && i + taken < bytes.size()) {
            const std::uint8_t byte = bytes[i + taken];
            const bool fits = taken == 1 ? second_byte_fits(lead, byte) : byte >= 0x80 && byte <= 0xBF;
            if (!fits)
                break;
            ++taken;
        }
        if (taken == length)
            text.append(reinterpret_cast<const char*>(bytes.data() + i), length);
        else
            text += REPLACEMENT;
        i += taken;
    }
    return text;
}

}
