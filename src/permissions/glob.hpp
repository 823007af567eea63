#pragma once

#include <string_view>

namespace vorn::permissions {

// Glob match of the whole text: "**" any run of characters, "*" any run without "/", "?" one
// character other than "/"; everything else literal.
[[nodiscard]] bool glob_match(std::string_view pattern, std::string_view text);

}
