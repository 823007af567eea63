#pragma once

// Takes a command's string arguments by key, with the texts the page relies on.

#include "common/error.hpp"
#include "shell/page_call.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::app {

// The values of `keys` in order; the first failing key decides the rejection text.
[[nodiscard]] Result<std::vector<std::string>> extract_string_arguments(
    std::string_view command, std::span<std::string_view const> keys, shell::CallArguments const& args);

}
