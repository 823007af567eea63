#pragma once

// UTF-8 as WHATWG and Unicode define it: no overlong forms, no surrogates, nothing above U+10FFFF.
//
//   is_valid_utf8("caf\xC3\xA9")          // true
//   to_valid_utf8("caf\xC3")              // "caf\xEF\xBF\xBD": one U+FFFD per maximal ill-formed subpart

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Length of the well-formed sequence at the start of `bytes`; 0 when none starts there.
[[nodiscard]] std::size_t utf8_sequence_length(std::string_view bytes);

[[nodiscard]] bool is_valid_utf8(std::string_view bytes);

// Where the bytes first stop being UTF-8; none when all of them are.
[[nodiscard]] std::optional<std::size_t> first_invalid_utf8(std::string_view bytes);

// Replaces each maximal ill-formed subpart with U+FFFD, as browsers and most runtimes do.
[[nodiscard]] std::string to_valid_utf8(std::string_view bytes);

}
