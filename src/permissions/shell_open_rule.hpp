#pragma once

// Which texts the opener service may hand to the system's handler.
//
//   if (auto allowed = check_shell_open(url); !allowed) reply(tl::unexpected(allowed.error()));

#include "common/error.hpp"

#include <string>
#include <string_view>

namespace vorn::permissions {

// Matched against the whole text: Unicode word characters, "$" only at the very end, and the
// tail ".+" takes no line break.
inline constexpr std::string_view SHELL_OPEN_RULE = R"(((mailto:\w+)|(tel:\w+)|(https?://\w+)|(steam(china)?://\w+)).+)";

[[nodiscard]] std::string anchored_shell_open_rule();

// "Scoped command argument at position 0 was found, but failed regex validation ^<rule>$" when
// the text does not match (invalid UTF-8 never does).
[[nodiscard]] Result<void> check_shell_open(std::string_view text);

}
