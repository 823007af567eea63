#pragma once

// UTF-8 as the URL Standard reads and writes it.
//
//   auto points = decode_utf8("caf\xc3\xa9");   // U"café"
//   std::string bytes = encode_utf8(points);

#include <string>
#include <string_view>

namespace vorn::url {

// Invalid sequences become U+FFFD, one per maximal subpart, as the Encoding Standard decodes.
[[nodiscard]] std::u32string decode_utf8(std::string_view bytes);

void append_utf8(std::string& out, char32_t code_point);
[[nodiscard]] std::string encode_utf8(std::u32string_view code_points);

}
