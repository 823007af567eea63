/*
 * Draws two maps, then checks the WebP header, the byte size, that the corner colours differ and
 * that a repeated drawing is identical.
 */
#include "map_picture.hpp"

#include <gtest/gtest.h>
#include <webp/decode.h>

namespace vorn::map_pictures {
namespace {

TEST(MapPicture, IsARealWebPOfTheStripSizeWithColoursOfItsOwn)
{
    auto dust = draw_map_picture("de_dust2");
    auto office = draw_map_picture("cs_office");
    ASSERT_TRUE(dust && office);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(WebPGetInfo(dust->data(), dust->size(), &width, &height));
    EXPECT_EQ(width, PICTURE_WIDTH);
    EXPECT_EQ(height, PICTURE_HEIGHT);
    EXPECT_LT(dust->size(), 16U * 1024);

    // The top-left corner is the gradient's start, which each name colours differently.
    auto corner = [](const std::vector<std::uint8_t>& webp) {
        int w = 0;
        int h = 0;
        std::uint8_t* rgb = WebPDecodeRGB(webp.data(), webp.size(), &w, &h);
        // Decoded rows start at the top, so the first three bytes are the red, green and blue of
        // the top-left pixel.
        std::vector<int> first(rgb, rgb + 3);
        WebPFree(rgb);
        return first;
    };
    EXPECT_NE(corner(*dust), corner(*office));
    // Compares whole files, so drawing and encoding must both be repeatable.
    EXPECT_EQ(*draw_map_picture("de_dust2"), *dust);
}

}
}
