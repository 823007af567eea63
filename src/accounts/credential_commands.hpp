#pragma once

// The four credential commands and the device fingerprint, as plain functions over an environment.
//
//   auto env = system_credential_environment("com.vorn.server-browser");
//   auto saved = save_credentials(env, "76561198000000000", "code");  // success, securecode null
//   auto loaded = load_credentials(env);                               // the two texts back
//
// None of them writes a log line: the record holds the security code.

#include "accounts/credentials_file.hpp"
#include "accounts/device_platform.hpp"
#include "common/error.hpp"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::accounts {

inline constexpr std::string_view SAVED_MESSAGE = "凭据已安全保存";
inline constexpr std::string_view NOT_FOUND_MESSAGE = "未找到保存的凭据";
inline constexpr std::string_view LOADED_MESSAGE = "凭据加载成功";
inline constexpr std::string_view CLEARED_MESSAGE = "凭据已清除";
inline constexpr std::string_view DEVICE_MISMATCH_TEXT = "凭据与当前设备不匹配，可能已被复制。请重新登录。";

struct CredentialResult {
    bool success { false };
    std::string message;
    std::optional<std::string> steamid64;
    std::optional<std::string> securecode;

    bool operator==(CredentialResult const&) const = default;
};

// Keys in field order; an absent text is null, never left out.
[[nodiscard]] nlohmann::ordered_json to_json(CredentialResult const& result);

struct CredentialEnvironment {
    AppDataDirResolver app_data_dir;
    DevicePlatform device;
    // Whole seconds since 1970, 0 before it.
    std::function<std::uint64_t()> now_seconds;
};

[[nodiscard]] CredentialEnvironment system_credential_environment(std::string identifier);

[[nodiscard]] Result<CredentialResult> save_credentials(CredentialEnvironment const& env, std::string steamid64, std::string securecode);
[[nodiscard]] Result<CredentialResult> load_credentials(CredentialEnvironment const& env);
[[nodiscard]] Result<bool> has_stored_credentials(CredentialEnvironment const& env);
[[nodiscard]] Result<CredentialResult> clear_credentials(CredentialEnvironment const& env);
[[nodiscard]] Result<std::string> get_device_fingerprint(CredentialEnvironment const& env);

}
