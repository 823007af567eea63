#pragma once

#include "common/error.hpp"

#include <filesystem>

namespace vorn::services::http {

inline constexpr char const* COOKIE_FILE_NAME = ".cookies";

// Creates `data_dir` (with missing parents) and the cookie file in it, readable by the user alone.
// New folders are 0700 whatever the umask.
// Answers the file's path.
[[nodiscard]] Result<std::filesystem::path> prepare_cookie_file(const std::filesystem::path& data_dir);

}
