#pragma once

#include "common/error.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vorn::services::http {

// The check made before anything is sent: the scheme, and the fetch scope when one of the
// admitting grants carries it (without it no http or https address is in scope).
[[nodiscard]] Result<void> check_fetch_url(std::string_view url, std::vector<int> const& scopes);

// The same, for an address curl is about to be given (the first one or a redirect's target):
// only http and https, and only what curl can parse.
[[nodiscard]] Result<void> check_remote_url(std::string_view url, std::vector<int> const& scopes);

[[nodiscard]] bool is_data_url(std::string_view url);

// Percent-encodes what a browser encodes before sending: spaces, controls and non-ASCII bytes after
// the host (the host itself is left to curl's IDN support), and drops the fragment.
[[nodiscard]] std::string encode_remote_url(std::string_view url);

}
