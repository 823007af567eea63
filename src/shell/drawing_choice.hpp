#pragma once

// Whether WebKit should draw the page on the GPU or on the CPU. Software GL (llvmpipe and the
// like) compiles every shader on the CPU, which costs far more than Skia's own CPU drawing.
//
//   auto renderer = probe_gl_renderer();          // nullopt: no GL at all
//   if (choose_drawing(renderer) == Drawing::Cpu) ...

#include <optional>
#include <string_view>

namespace vorn::shell {

enum class Drawing {
    Gpu,
    Cpu,
};

// `gl_renderer` is the GL_RENDERER string of the system's default GL, or nullopt when none works.
[[nodiscard]] Drawing choose_drawing(std::optional<std::string_view> gl_renderer);

}
