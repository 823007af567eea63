/*
 * Colours a 32 by 32 tile pixel by pixel, by distance from its centre at 15.5, leaving pixels
 * outside the rounded edge at zero.
 */
#include "app/window_icon.hpp"

#include <cmath>
#include <cstdlib>

namespace vorn::app {

shell::Icon draw_window_icon()
{
    constexpr int SIZE = 32;
    shell::Icon icon { SIZE, SIZE, std::vector<std::uint8_t>(SIZE * SIZE * 4, 0) };
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            double dx = x - 15.5;
            // The distance beyond an inner square of half-width 9. The corner pixel gives
            // hypot(6.5, 6.5), about 9.2, and stays transparent.
            double dy = y - 15.5;
            // Rounded square tile with a soft edge.
            double edge = std::hypot(std::max(0.0, std::abs(dx) - 9.0), std::max(0.0, std::abs(dy) - 9.0));
            if (edge > 6.5)
                continue;
            double r = std::hypot(dx, dy);
            bool ring = std::abs(r - 8.5) < 1.2;
            bool cross = (std::abs(dx) < 1.0 || std::abs(dy) < 1.0) && r < 12.5 && r > 3.0;
            auto* px = &icon.rgba[static_cast<std::size_t>(y * SIZE + x) * 4];
            if (ring || cross) {
                px[0] = 255;
                px[1] = 255;
                px[2] = 255;
            } else {
                px[0] = 37;
                px[1] = 99;
                // Blue runs from 200 at the top row to 253 at y = 31, so it fits a byte.
                px[2] = static_cast<std::uint8_t>(200 + (y * 55) / SIZE);
            }
            // Alpha falls from 255 to 0 as edge goes from 5.5 to 6.5.
            px[3] = static_cast<std::uint8_t>(edge > 5.5 ? 255 * (6.5 - edge) : 255);
        }
    }
    return icon;
}

}
