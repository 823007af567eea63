#pragma once

// application/x-www-form-urlencoded parsing as the URL Standard defines it: it never fails.
//
//   parse_form_urlencoded("a=1&b=x+y&a=%zz")   // {"a","1"}, {"b","x y"}, {"a","%zz"}

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::url {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// Pairs in input order; names and values are valid UTF-8 (invalid bytes become U+FFFD).
[[nodiscard]] FormPairs parse_form_urlencoded(std::string_view input);

}
