#pragma once

// Diagnostics as single lines: what happened on standard output, failures on standard error.
// Callers never pass a secret (a query of the sign-in callback, an auth value), and pass every URL
// through logged_url, so a page cannot make one line as long as it likes.
//
//   log_info("[Browser] Page loaded: " + logged_url(url));

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::browser {

void log_info(std::string_view line);
void log_failure(std::string_view line);

inline constexpr std::size_t LOGGED_URL_LIMIT = 2048;

// The URL whole when it has at most LOGGED_URL_LIMIT bytes; otherwise its first bytes up to that
// limit, cut before a character, and "…[cut, N bytes in all]".
[[nodiscard]] std::string logged_url(std::string_view url);

}
