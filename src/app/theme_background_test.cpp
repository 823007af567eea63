#include "app/theme_background.hpp"

#include <gtest/gtest.h>
#include <string_view>

namespace vorn::app {
namespace {

struct Case {
    std::string_view stored;
    std::optional<shell::Colour> colour;
};

constexpr shell::Colour CHOSEN { 10, 20, 30 };

// As the page reads its stored theme: the mode's defaults, overlaid with a valid own colour.
constexpr Case CASES[] = {
    { R"({})", DARK_PAGE_BACKGROUND },
    { R"({"darkMode":true})", DARK_PAGE_BACKGROUND },
    { R"({"darkMode":false})", LIGHT_PAGE_BACKGROUND },
    { R"({"darkMode":"no"})", DARK_PAGE_BACKGROUND },
    { R"({"darkMode":false,"colorRegions":{"header":{"r":1,"g":2,"b":3,"a":1}}})", LIGHT_PAGE_BACKGROUND },
    { R"({"darkMode":false,"colorRegions":{"background":{"r":10,"g":20,"b":30,"a":0.5}}})", CHOSEN },
    { R"({"colorRegions":{"background":{"r":9.6,"g":20.4,"b":30,"a":1}}})", CHOSEN },
    // A colour the page would refuse leaves the mode's default.
    { R"({"darkMode":false,"colorRegions":{"background":{"r":300,"g":20,"b":30,"a":1}}})", LIGHT_PAGE_BACKGROUND },
    { R"({"darkMode":false,"colorRegions":{"background":{"r":10,"g":20,"b":30}}})", LIGHT_PAGE_BACKGROUND },
    { R"({"darkMode":false,"colorRegions":{"background":{"r":10,"g":20,"b":30,"a":2}}})", LIGHT_PAGE_BACKGROUND },
    { R"({"darkMode":false,"colorRegions":{"background":"#ffffff"}})", LIGHT_PAGE_BACKGROUND },
    // No theme at all: the page's defaults, which the window has already.
    { "", std::nullopt },
    { "not json", std::nullopt },
    { "[false]", std::nullopt },
    { "null", std::nullopt },
};

TEST(StoredThemeBackground, ReadsTheThemeAsThePageDoes)
{
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.stored);
        auto colour = stored_theme_background(c.stored);
        ASSERT_EQ(colour.has_value(), c.colour.has_value());
        if (!colour)
            continue;
        EXPECT_EQ(colour->red, c.colour->red);
        EXPECT_EQ(colour->green, c.colour->green);
        EXPECT_EQ(colour->blue, c.colour->blue);
    }
}

}
}
