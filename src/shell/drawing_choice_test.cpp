#include "shell/drawing_choice.hpp"

#include <gtest/gtest.h>

namespace vorn::shell {
namespace {

TEST(DrawingChoice, SoftwareGlOrNoGlDrawsOnTheCpu)
{
    struct Case {
        std::optional<std::string_view> renderer;
        Drawing expected;
    };
    Case const cases[] = {
        { std::nullopt, Drawing::Cpu },
        { "", Drawing::Cpu },
        { "llvmpipe (LLVM 15.0.6, 256 bits)", Drawing::Cpu },
        { "softpipe", Drawing::Cpu },
        { "Software Rasterizer", Drawing::Cpu },
        { "swrast", Drawing::Cpu },
        { "Google SwiftShader", Drawing::Cpu },
        { "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", Drawing::Cpu },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Drawing::Gpu },
        { "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", Drawing::Gpu },
        { "NVIDIA GeForce RTX 3060/PCIe/SSE2", Drawing::Gpu },
        { "virgl (Intel(R) Iris(R) Xe Graphics)", Drawing::Gpu },
        { "Mali-G52 (Panfrost)", Drawing::Gpu },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.renderer.value_or("(no GL)")));
        EXPECT_EQ(choose_drawing(c.renderer), c.expected);
    }
}

}
}
