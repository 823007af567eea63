#pragma once

#include <string>
#include <vector>

namespace vorn::shell::gtk {

// The desktop's locale as BCP 47 tags, most preferred first ("ja_JP.UTF-8" gives "ja-JP", "ja").
[[nodiscard]] std::vector<std::string> preferred_languages_from_locale();

}
