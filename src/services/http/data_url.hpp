#pragma once

#include "common/error.hpp"
#include "fetch_types.hpp"

#include <string_view>

namespace vorn::services::http {

// Answers a "data:" address the way a browser's fetch does: 200 with the media type and the bytes,
// held to the bound of an HTTP body. Costs time in the address's length: not for the main thread.
[[nodiscard]] Result<FetchResponse> fetch_data_url(std::string_view url);

}
