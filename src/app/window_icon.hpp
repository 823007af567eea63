#pragma once

#include "shell/backend.hpp"

namespace vorn::app {

// The 32 by 32 RGBA window icon, drawn from constants: a rounded tile with a crosshair.
[[nodiscard]] shell::Icon draw_window_icon();

}
