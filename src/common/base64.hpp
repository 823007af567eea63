#pragma once

// Standard Base64 (RFC 4648: "+", "/", "=" padding), written padded on one line and read in two
// ways: strictly, so a damaged credential file is told apart, or leniently, as data URLs and page
// bodies come.
//
//   auto text = encode_base64(bytes);          // one line, padded, no line break
//   auto bytes = decode_base64_strict(text);   // error: "invalid symbol 0x0a at offset 44"
//   auto body = decode_base64_lenient("TW E"); // "Ma"

#include "common/error.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

[[nodiscard]] std::string encode_base64(std::span<std::uint8_t const> bytes);
[[nodiscard]] std::string encode_base64(std::string_view bytes);

// Refuses white space, line breaks, missing or misplaced padding and non-zero spare bits.
[[nodiscard]] Result<std::vector<std::uint8_t>> decode_base64_strict(std::string_view text);

// ASCII white space is skipped and up to two "=" may close the text; any other symbol, an "="
// before the end, or a lone symbol in the last group fails.
[[nodiscard]] Result<std::string> decode_base64_lenient(std::string_view text);

}
