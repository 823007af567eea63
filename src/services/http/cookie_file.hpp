#pragma once

#include "common/error.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace vorn::services::http {

inline constexpr char const* COOKIE_FILE_NAME = ".cookies";

// No cookie makes a longer line: its name and value take at most 4,096 bytes, and what a browser
// keeps of a domain or path is far shorter than the rest.
inline constexpr std::size_t MAX_COOKIE_FILE_LINE = 16 * 1024;

// Creates `data_dir` (with missing parents) and the cookie file in it, readable by the user alone.
// New folders are 0700 whatever the umask.
// Answers the file's path.
[[nodiscard]] Result<std::filesystem::path> prepare_cookie_file(std::filesystem::path const& data_dir);

// Hands `on_line` each line of the file in order, without its line break, reading a piece at a
// time; a line over MAX_COOKIE_FILE_LINE is skipped without being held, however long, so a file of
// junk costs no memory. Answers how many lines were skipped so.
[[nodiscard]] Result<std::size_t> read_cookie_file(std::filesystem::path const& file, std::function<void(std::string_view line)> const& on_line);

}
