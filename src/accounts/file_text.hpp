#pragma once

// Whole-file reads and writes of the account files, with the operating system's error text on failure.
//
//   auto text = read_whole_file(path, MAX_CREDENTIALS_FILE_BYTES);   // error: "No such file or directory"
//   auto done = replace_file_privately(path, bytes, MAX_CREDENTIALS_FILE_BYTES);

#include "common/atomic_file.hpp"
#include "common/error.hpp"
#include "common/private_directories.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorn::accounts {

// Writes a temporary file of mode 0600 beside `path`, flushes it and renames it into place, so a
// half-written file is never left at `path`. Bytes that a read with `max_bytes` would refuse are
// refused with TOO_LARGE and nothing is written.
[[nodiscard]] Result<void> replace_file_privately(std::filesystem::path const& path, std::string_view bytes, std::size_t max_bytes);

}
