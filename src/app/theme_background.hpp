#pragma once

// The colour the page's theme paints its background with, known to the main window before the
// page has loaded: from the theme the page keeps in its local storage, as the page reads it.
//
//   auto colour = stored_theme_background(R"({"darkMode":false})");   // LIGHT_PAGE_BACKGROUND

#include "shell/window_settings.hpp"

#include <optional>
#include <string_view>

namespace vorn::app {

// The page's key for its theme.
inline constexpr std::string_view THEME_STORAGE_KEY = "vorn-theme-settings";

// The page background of the two modes' default colours; a first start is in dark mode.
inline constexpr shell::Colour DARK_PAGE_BACKGROUND { 17, 24, 39 };
inline constexpr shell::Colour LIGHT_PAGE_BACKGROUND { 249, 250, 251 };

// The stored theme's own background colour, else its mode's default; none for a text that is no
// theme at all, for which the page takes its defaults. The opacity is left out: the window shows
// the colour alone, under the page.
[[nodiscard]] std::optional<shell::Colour> stored_theme_background(std::string_view stored);

}
