#pragma once

// Standard Base64 (RFC 4648: "+", "/", "=" padding), decoded strictly so a damaged file is told apart.
//
//   auto text = encode_base64(bytes);        // one line, padded, no line break
//   auto bytes = decode_base64_strict(text); // error: "invalid symbol 0x0a at offset 44"

#include "common/error.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::accounts {

[[nodiscard]] std::string encode_base64(std::span<std::uint8_t const> bytes);

// Refuses white space, line breaks, missing or misplaced padding and non-zero spare bits.
[[nodiscard]] Result<std::vector<std::uint8_t>> decode_base64_strict(std::string_view text);

}
