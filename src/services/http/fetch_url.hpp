#pragma once

#include "common/error.hpp"
#include "common/url/url.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vorn::services::http {

// The address a fetch goes to, parsed as the URL Standard parses it (blanks and control characters
// around it and tabs and line breaks inside it dropped, the path resolved, what a browser encodes
// encoded) and without its fragment, which is never sent; then checked on that parsed form: its
// scheme, and the fetch scope when one of the admitting grants carries it (without it no http or
// https address is in scope).
[[nodiscard]] Result<url::Url> parse_fetch_url(std::string_view text, std::vector<int> const& scopes);

// The text curl is given for a parsed address: only http and https, and only what curl can parse.
[[nodiscard]] Result<std::string> remote_url_text(url::Url const& url);

// Both, for an address curl is about to be given (the first one or a redirect's target).
[[nodiscard]] Result<std::string> parse_remote_url(std::string_view text, std::vector<int> const& scopes);

}
