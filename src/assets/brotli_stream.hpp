#pragma once

#include "common/error.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vorn::assets {

// Decodes a whole Brotli stream in 4096-byte steps. A truncated or corrupt stream, trailing bytes
// after its end, or a length other than `expected_size` fail; no partial bytes are ever returned.
[[nodiscard]] Result<std::vector<std::uint8_t>> decompress_brotli(std::span<const std::uint8_t> stream, std::size_t expected_size);

}
