#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorn::accounts {

using Sha256Digest = std::array<std::uint8_t, 32>;

[[nodiscard]] Sha256Digest sha256(std::string_view bytes);

// Two lower-case digits per byte, high nibble first.
[[nodiscard]] std::string lower_hex(std::span<std::uint8_t const> bytes);

}
