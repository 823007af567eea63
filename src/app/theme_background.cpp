#include "app/theme_background.hpp"

#include "common/limited_json.hpp"

#include <cmath>

namespace vorn::app {

namespace {

bool in_range(nlohmann::json const& value, double most)
{
    return value.is_number() && value.get<double>() >= 0 && value.get<double>() <= most;
}

unsigned char channel(nlohmann::json const& value) { return static_cast<unsigned char>(std::lround(value.get<double>())); }

}

std::optional<shell::Colour> stored_theme_background(std::string_view stored)
{
    auto parsed = parse_json_limited(stored);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    auto const& theme = *parsed;
    auto dark = theme.find("darkMode");
    auto colour = dark != theme.end() && dark->is_boolean() && !dark->get<bool>() ? LIGHT_PAGE_BACKGROUND : DARK_PAGE_BACKGROUND;
    auto regions = theme.find("colorRegions");
    if (regions == theme.end() || !regions->is_object())
        return colour;
    auto background = regions->find("background");
    if (background == regions->end() || !background->is_object())
        return colour;
    auto const& c = *background;
    bool valid = c.contains("r") && c.contains("g") && c.contains("b") && c.contains("a") && in_range(c["r"], 255)
        && in_range(c["g"], 255) && in_range(c["b"], 255) && in_range(c["a"], 1);
    if (!valid)
        return colour;
    return shell::Colour { channel(c["r"]), channel(c["g"]), channel(c["b"]) };
}

}
