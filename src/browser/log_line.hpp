#pragma once

// Diagnostics as single lines: what happened on standard output, failures on standard error.
// Callers never pass a secret (a query of the sign-in callback, an auth value).

#include <string_view>

namespace vorn::browser {

void log_info(std::string_view line);
void log_failure(std::string_view line);

}
