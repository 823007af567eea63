#pragma once

// Header names and values are byte strings: in the page each byte is one character U+0000..U+00FF.
// JSON carries UTF-8, so bytes are mapped to and from those characters at the edge.

#include "common/error.hpp"

#include <string>
#include <string_view>

namespace vorn::services::http {

[[nodiscard]] std::string bytes_to_utf8(std::string_view bytes);
// Text that is UTF-8 already stays as it is; anything else is taken as bytes.
[[nodiscard]] std::string text_to_utf8(std::string_view text);
// Fails on a character above U+00FF or on text that is not UTF-8.
[[nodiscard]] Result<std::string> utf8_to_bytes(std::string_view text);

}
