#pragma once

#include "common/error.hpp"

#include <cstdint>
#include <span>

namespace vorn {

// Fills the buffer from the operating system's random source (getrandom).
[[nodiscard]] Result<void> fill_random(std::span<std::uint8_t> out);

}
