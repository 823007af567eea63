#pragma once

// The credential file's key: SHA-256 over the device id and two fixed labels, nothing between them.
//
//   auto key = derive_storage_key(*get_device_id(platform));
//
// The labels only separate this key from other uses of the device id; they are no secret, and the
// key is bound to the device through the id alone. Changing either makes every saved file unreadable.

#include <array>
#include <cstdint>
#include <string_view>

namespace vorn::accounts {

inline constexpr std::string_view STORAGE_KEY_VERSION_LABEL = "vorn-credentials-key-v1";
inline constexpr std::string_view STORAGE_KEY_PURPOSE_LABEL = "vorn-server-browser-device";

static_assert(STORAGE_KEY_VERSION_LABEL.size() == 23);
static_assert(STORAGE_KEY_PURPOSE_LABEL.size() == 26);

using StorageKey = std::array<std::uint8_t, 32>;

[[nodiscard]] StorageKey derive_storage_key(std::string_view device_id);

}
