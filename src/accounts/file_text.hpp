#pragma once

// Whole-file reads and writes with the operating system's error text on failure.
//
//   auto text = read_whole_file(path);                 // error: "No such file or directory"
//   auto done = replace_file_privately(path, bytes);   // never leaves a half-written file at `path`

#include "common/atomic_file.hpp"
#include "common/error.hpp"
#include "common/private_directories.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace vorn::accounts {

// Writes a temporary file of mode 0600 beside `path`, flushes it and renames it into place.
[[nodiscard]] Result<void> replace_file_privately(std::filesystem::path const& path, std::string_view bytes);

}
