/*
 * Reads each four bytes as one big-endian 32-bit number and writes it as five base-85 digits,
 * highest first.
 */
#include "common/z85.hpp"

// ZeroMQ's RFC 32 encoder is a dozen lines; no Debian library ships it without pulling in libzmq.

namespace vorn {

namespace {
constexpr char ALPHABET[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
}

std::optional<std::string> z85_encode(std::span<std::uint8_t const> bytes)
{
    if (bytes.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(bytes.size() / 4 * 5);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t value = (std::uint32_t { bytes[i] } << 24) | (std::uint32_t { bytes[i + 1] } << 16)
            | (std::uint32_t { bytes[i + 2] } << 8) | std::uint32_t { bytes[i + 3] };
        char chunk[5];
        // Division yields the lowest digit first, so the chunk fills from its end; five digits are
        // enough, as 85^5 = 4437053125 exceeds 2^32.
        for (int j = 4; j >= 0; --j) {
            chunk[j] = ALPHABET[value % 85];
            value /= 85;
        }
        out.append(chunk, 5);
    }
    return out;
}

}
