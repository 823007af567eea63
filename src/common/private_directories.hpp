#pragma once

#include "common/error.hpp"

#include <filesystem>

namespace vorn {

// Creates the folder and every missing parent, each new one with mode 0700 (the program's data
// folders hold credentials and cookies); an existing folder is no error and keeps its mode.
[[nodiscard]] Result<void> create_private_directories(std::filesystem::path const& path);

}
