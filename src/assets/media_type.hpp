#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vorn::assets {

// True when the bytes open like an HTML document (the HTML patterns of the WHATWG sniffing rules).
[[nodiscard]] bool sniffs_as_html(std::span<const std::uint8_t> bytes);

// The type of a requested path by its extension; a path without extension is HTML.
[[nodiscard]] std::string_view media_type_for_path(std::string_view path);

// The type of an answer: ".svg" paths by extension, otherwise HTML when the bytes sniff as HTML,
// else by the requested path's extension. The requested path decides, not the asset that answered.
[[nodiscard]] std::string_view answer_media_type(std::string_view requested_path, std::span<const std::uint8_t> bytes);

}
