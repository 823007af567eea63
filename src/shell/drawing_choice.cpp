#include "shell/drawing_choice.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vorn::shell {

namespace {

// Renderer names of GL drivers that run on the CPU.
constexpr std::array<std::string_view, 6> SOFTWARE_RENDERERS = {
    "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe",
};

std::string lower(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}

Drawing choose_drawing(std::optional<std::string_view> gl_renderer)
{
    if (!gl_renderer || gl_renderer->empty())
        return Drawing::Cpu;
    auto name = lower(*gl_renderer);
    bool software = std::ranges::any_of(SOFTWARE_RENDERERS, [&](std::string_view s) { return name.find(s) != std::string::npos; });
    return software ? Drawing::Cpu : Drawing::Gpu;
}

}
