#pragma once

#include <string>
#include <vector>

namespace vorn::shell {

// POSIX locale names to BCP 47 tags: codeset and modifier dropped, "_" to "-", C/POSIX and repeats skipped.
[[nodiscard]] std::vector<std::string> locale_names_to_language_tags(std::vector<std::string> const& names);

}
