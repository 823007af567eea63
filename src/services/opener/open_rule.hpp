#pragma once

#include "common/error.hpp"

#include <string_view>

namespace vorn::services::opener {

// FIXME: use the permission table's SHELL_OPEN_RULE once src/permissions has it.
inline constexpr std::string_view SHELL_OPEN_RULE = R"(((mailto:\w+)|(tel:\w+)|(https?://\w+)|(steam(china)?://\w+)).+)";

// Matches "^" + rule + "$" against the whole text; answers the page's rejection when it fails.
[[nodiscard]] Result<void> check_open_rule(std::string_view text);

}
