#pragma once

// Decodes bytes as UTF-8, replacing each maximal ill-formed subpart with U+FFFD (the practice
// browsers and most runtimes follow), so the result is always valid UTF-8:
//
//   decode_utf8_lossy(bytes_of("caf\xC3")) == "caf\xEF\xBF\xBD"

#include <cstdint>
#include <span>
#include <string>

namespace vorn::query {

[[nodiscard]] std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes);

}
