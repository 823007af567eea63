#pragma once

// Z85 text for binary keys: every 4 bytes become 5 printable characters.
//
//   std::array<std::uint8_t, 16> key = random_bytes<16>();
//   std::string text = z85_encode(key);   // 20 characters

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vorn {

// The input length must be a multiple of 4; otherwise nothing is encoded.
[[nodiscard]] std::optional<std::string> z85_encode(std::span<std::uint8_t const> bytes);

}
