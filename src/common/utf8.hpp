#pragma once

// UTF-8 as WHATWG and Unicode define it: no overlong forms, no surrogates, nothing above U+10FFFF.
//
//   is_valid_utf8("caf\xC3\xA9")          // true
//   to_valid_utf8("caf\xC3")              // "caf\xEF\xBF\xBD": one U+FFFD per maximal ill-formed subpart
//   decode_utf8("caf\xC3\xA9")            // U"café", lossy in the same way
//   utf8_fault("ab\xFF")                  // "invalid utf-8 sequence starting at byte 2"
//   trim_white_space("\u3000id \n")       // "id"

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

// The same, described for an error text; none when all of them are UTF-8.
[[nodiscard]] std::optional<std::string> utf8_fault(std::string_view bytes);

// Replaces each maximal ill-formed subpart with U+FFFD, as browsers and most runtimes do.
[[nodiscard]] std::string to_valid_utf8(std::string_view bytes);

// Code points, with the same replacement as to_valid_utf8 (the Encoding Standard's decoder).
[[nodiscard]] std::u32string decode_utf8(std::string_view bytes);

// `code_point` must be a scalar value.
void append_utf8(std::string& out, char32_t code_point);
[[nodiscard]] std::string encode_utf8(std::u32string_view code_points);

// Drops Unicode white space (the White_Space property) from both ends of valid UTF-8 text.
[[nodiscard]] std::string_view trim_white_space(std::string_view text);

}
