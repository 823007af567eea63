/*
 * Checks a byte string against UTF-8 in one pass, sequence by sequence. The lead byte fixes the
 * length and the range of the second byte; any further bytes only have to be continuation bytes.
 * Empty input is valid.
 */
#include "files/utf8.hpp"

#include <cstddef>

namespace vorn::files {

bool is_valid_utf8(std::string_view bytes)
{
    std::size_t i = 0;
    auto const size = bytes.size();
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    auto continuation = [&](std::size_t k) { return k < size && (at(k) & 0xC0) == 0x80; };
    while (i < size) {
        unsigned char lead = at(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        std::size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            // ED A0 80 would be the surrogate U+D800, so the second byte stops at 9F.
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input fails here or in the loop below.
        if (i + 1 >= size || at(i + 1) < low || at(i + 1) > high)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (!continuation(i + k))
                return false;
        }
        i += length;
    }
    return true;
}

}
