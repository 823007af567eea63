#pragma once

// Where the sealed credential file lives: app_data_dir/credentials.enc.
//
//   auto path = credentials_file_path([] { return resolve_app_data_dir(id, process_environment()); });
//   // error: "Failed to get app data dir: unknown path"

#include "common/error.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace vorn::accounts {

inline constexpr std::string_view CREDENTIALS_FILE_NAME = "credentials.enc";
// The sealed record of a Steam id and a security code is a few hundred characters of Base64. A save
// refuses more, so that whatever it writes loads again.
inline constexpr std::size_t MAX_CREDENTIALS_FILE_BYTES = 1 << 20;

using AppDataDirResolver = std::function<Result<std::filesystem::path>()>;

// Creates app_data_dir (and missing parents, mode 0700) on every call, so each command does.
[[nodiscard]] Result<std::filesystem::path> credentials_file_path(AppDataDirResolver const& app_data_dir);

}
