#pragma once

// A map's stand-in picture for the sample site: its name on a gradient of its own, as WebP.
//
//   auto webp = draw_map_picture("de_dust2");   // 320 x 128, lossy WebP bytes

#include "common/error.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorn::map_pictures {

inline constexpr int PICTURE_WIDTH = 320;
inline constexpr int PICTURE_HEIGHT = 128;

[[nodiscard]] Result<std::vector<std::uint8_t>> draw_map_picture(std::string_view map_name);

}
