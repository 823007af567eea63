#pragma once

// The id of the machine the program runs on; it binds the credential file to this device.
//
//   auto id = get_device_id(system_device_platform());
//   // 64 hex digits from the machine id, else the 32 of ~/.tamel-device-id (created when missing)
//
// Recomputed at every call, never cached.

#include "accounts/credentials_file.hpp"
#include "accounts/device_platform.hpp"
#include "common/error.hpp"

#include <string>
#include <string_view>

namespace vorn::accounts {

inline constexpr std::string_view DEVICE_ID_FILE_NAME = ".tamel-device-id";
inline constexpr std::size_t FALLBACK_ID_LENGTH = 32;
// The file holds the 32 digits, and a hand edit may put any white space around them; it bounds the
// credential file's key, so it is bounded as that file is.
inline constexpr std::size_t MAX_DEVICE_ID_FILE_BYTES = MAX_CREDENTIALS_FILE_BYTES;

// Fails only when the operating system's random source does, which leaves no id to give.
[[nodiscard]] Result<std::string> get_device_id(DevicePlatform const& platform);

}
