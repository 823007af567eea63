#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::assets {

// The request path as the table sees it: query and fragment cut, one trailing "/" dropped, then
// percent-decoded, with invalid UTF-8 replaced by U+FFFD. "/a%20b/" → "/a b".
[[nodiscard]] std::string decode_request_path(std::string_view path);

// The keys to try for a decoded path, in order: the path, path.html, path/index.html, /index.html.
// They are only compared against the table, so ".." segments can never reach anything else.
[[nodiscard]] std::vector<std::string> candidate_keys(std::string_view decoded_path);

}
