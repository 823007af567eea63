#pragma once

#include "common/error.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vorn::services::http {

// The address's scheme in lower case, or an error when it has none.
[[nodiscard]] Result<std::string> url_scheme(std::string_view url);

// Percent-encodes what a browser encodes before sending: spaces, controls and non-ASCII bytes after
// the host (the host itself is left to curl's IDN support), and drops the fragment.
[[nodiscard]] std::string encode_remote_url(std::string_view url);

// Refuses what the service never sends: a scheme other than http and https, an address curl
// cannot parse, or one outside the grants' scopes.
[[nodiscard]] Result<void> check_remote_url(std::string_view url, const std::vector<int>& scopes);

}
