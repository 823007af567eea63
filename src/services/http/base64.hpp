#pragma once

#include "common/error.hpp"

#include <string>
#include <string_view>

namespace vorn::services::http {

[[nodiscard]] std::string base64_encode(std::string_view bytes);
// Standard alphabet; padding optional, ASCII white space ignored.
[[nodiscard]] Result<std::string> base64_decode(std::string_view text);

}
