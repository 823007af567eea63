#pragma once

// What the device id reads from the operating system, one implementation file per OS.
//
//   auto platform = system_device_platform();
//   auto id = get_device_id(platform);
//
// Tests build their own DevicePlatform over files in a temporary folder.

#include "common/error.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vorn::accounts {

struct DevicePlatform {
    // The machine's own identifier as text, trimmed; a failure sends the device id to its fallback file.
    std::function<Result<std::string>()> read_machine_guid;
    // The user's profile folder, where the fallback file lives.
    std::function<std::optional<std::filesystem::path>()> home_dir;
};

[[nodiscard]] DevicePlatform system_device_platform();

// machine-id(5) is 32 digits and a line break.
inline constexpr std::size_t MAX_MACHINE_ID_FILE_BYTES = 4096;

// Linux: the first of `files` that holds a set machine id (machine-id(5)): valid UTF-8, trimmed,
// neither empty nor "uninitialized", which mark an id that was never set, nor over
// MAX_MACHINE_ID_FILE_BYTES.
[[nodiscard]] Result<std::string> read_machine_id_files(std::span<std::filesystem::path const> files);

}
