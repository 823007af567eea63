#pragma once

#include <string_view>

namespace vorn::assets {

// Where the shell serves the embedded page. WebKit serves no http(s) from memory, hence a scheme of
// its own; service grants and the program's commands admit only pages of this origin.
inline constexpr std::string_view APP_ASSET_ORIGIN = "vorn://app";

}
