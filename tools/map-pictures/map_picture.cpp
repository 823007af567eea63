/*
 * Draws a map's name over a gradient and a dark ridge, and returns the result as lossy WebP bytes.
 * draw_map_picture owns the cairo surface, lets paint fill it, then hands the raw pixels to the
 * encoder. The colours come from a hash of the name alone, so no state is kept between calls.
 */
#include "map_picture.hpp"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <webp/encode.h>

namespace vorn::map_pictures {

namespace {

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// FNV-1a: the same name always gets the same colours.
std::uint32_t hash_of(std::string_view text)
{
    // The multiplication relies on 32-bit unsigned wrap-around.
    std::uint32_t h = 2166136261U;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619U;
    return h;
}

struct Rgb {
    double r, g, b;
};

// Takes hue in degrees and the other two from 0 to 1. Hue 0, saturation 1, lightness 0.5 gives a =
// 0.5; red has k = 0, clamped to -1, so 0.5 + 0.5 = 1, while green (k = 8) and blue (k = 4) reach
// 1 and come out 0.
Rgb from_hsl(double hue, double saturation, double lightness)
{
    auto channel = [&](double n) {
        double k = std::fmod(n + hue / 30.0, 12.0);
        double a = saturation * std::min(lightness, 1.0 - lightness);
        return lightness - a * std::max(-1.0, std::min({ k - 3.0, 9.0 - k, 1.0 }));
    };
    return { channel(0), channel(8), channel(4) };
}

void paint(cairo_t* cr, std::string_view map_name)
{
    const double hue = hash_of(map_name) % 360;
    const auto top = from_hsl(hue, 0.45, 0.45);
    // The hue wraps round the circle: 330 at the top gives 20 at the bottom.
    const auto bottom = from_hsl(std::fmod(hue + 50.0, 360.0), 0.5, 0.2);
    std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> gradient(
        cairo_pattern_create_linear(0, 0, PICTURE_WIDTH, PICTURE_HEIGHT), cairo_pattern_destroy);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, gradient.get());
    cairo_paint(cr);

    // A ridge line, so the strip reads as a landscape rather than a flat colour.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    // The ridge runs from the left edge to x = 320, the picture's width, and then round the bottom
    // corners; a different width needs new points.
    cairo_move_to(cr, 0, 100);
    for (auto [x, y] : { std::pair { 60, 75 }, { 110, 92 }, { 170, 60 }, { 230, 85 }, { 320, 55 } })
        cairo_line_to(cr, x, y);
    cairo_line_to(cr, PICTURE_WIDTH, PICTURE_HEIGHT);
    cairo_line_to(cr, 0, PICTURE_HEIGHT);
    cairo_close_path(cr);
    cairo_fill(cr);

    // Cairo needs a terminated string, which a string_view does not promise.
    const std::string text(map_name);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double size = 30;
    cairo_text_extents_t extents {};
    // Shrinks the text until it fits 296 pixels or reaches size 10, where a very long name may
    // still be wider. The last measurement is the one used for placing it.
    for (;; size -= 2) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &extents);
        if (extents.width <= PICTURE_WIDTH - 24 || size <= 10)
            break;
    }
    // The bearings are the distance from the pen position to the ink, so subtracting them centres
    // the ink itself. With width 200 and bearing 2, x is 60 - 2 = 58 and the ink starts at 60.
    const double x = (PICTURE_WIDTH - extents.width) / 2 - extents.x_bearing;
    const double y = 52 - extents.height / 2 - extents.y_bearing;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_move_to(cr, x + 1.5, y + 1.5);
    cairo_show_text(cr, text.c_str());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

}

Result<std::vector<std::uint8_t>> draw_map_picture(std::string_view map_name)
{
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PICTURE_WIDTH, PICTURE_HEIGHT));
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return make_error(ErrorCode::Io, "cannot make a picture surface");
    {
        std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
        paint(cr.get(), map_name);
    }
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface.get());

    // ARGB32 lies in memory as B, G, R, A on a little-endian machine; the gradient left every pixel opaque.
    std::uint8_t* webp = nullptr;
    const auto size = WebPEncodeBGRA(cairo_image_surface_get_data(surface.get()), PICTURE_WIDTH, PICTURE_HEIGHT,
        cairo_image_surface_get_stride(surface.get()), 80.0F, &webp);
    if (size == 0)
        return make_error(ErrorCode::Io, "the WebP encoder failed");
    // The encoder allocated this buffer, so it is copied out and released with WebPFree.
    std::vector<std::uint8_t> bytes(webp, webp + size);
    WebPFree(webp);
    return bytes;
}

}
