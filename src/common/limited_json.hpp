#pragma once

// JSON from outside the program (a page's message, a file on disk) is read under a nesting limit:
// a deeper text is refused before any value is built, since copying or visiting such a value
// recurses once per level and a few hundred thousand levels end the process.
//
//   auto value = parse_json_limited(text);          // Result<nlohmann::json>
//   if (!value) log_error(value.error().message);    // "JSON nests deeper than 512 levels"
//   if (json_nesting(text) == JsonNesting::TooDeep)  // only the check, for a reader of its own

#include "common/error.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace vorn {

// Arrays and objects inside one another; a scalar on its own is at depth 0, "[]" at 1.
inline constexpr std::size_t JSON_NESTING_LIMIT = 512;

enum class JsonNesting {
    Within,
    TooDeep,
    // Not JSON at all, found before the limit was.
    Malformed,
};

// Reads the text once, building nothing, and stops at the first level past the limit.
[[nodiscard]] JsonNesting json_nesting(std::string_view text);

[[nodiscard]] Result<nlohmann::json> parse_json_limited(std::string_view text);

}
