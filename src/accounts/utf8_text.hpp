#pragma once

// Checks and trims for texts read from files.
//
//   if (auto fault = utf8_fault(bytes)) return make_error("bad text: " + *fault);
//   auto id = trim_white_space(bytes);

#include <optional>
#include <string>
#include <string_view>

namespace vorn::accounts {

// Describes where the bytes first stop being UTF-8; none when all of them are.
[[nodiscard]] std::optional<std::string> utf8_fault(std::string_view bytes);

// Drops Unicode white space (the White_Space property) from both ends of valid UTF-8 text.
[[nodiscard]] std::string_view trim_white_space(std::string_view text);

}
