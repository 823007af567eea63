#pragma once

// AES-256-GCM sealing of one text, stored as Base64 of nonce (12) | ciphertext | tag (16).
//
//   auto sealed = encrypt_string(json, key);     // a fresh nonce every time
//   auto json = decrypt_string(*sealed, key);    // a wrong key or a changed byte: "Decryption failed - ..."

#include "accounts/storage_key.hpp"
#include "common/error.hpp"

#include <string>
#include <string_view>

namespace vorn::accounts {

inline constexpr std::size_t NONCE_LENGTH = 12;
inline constexpr std::size_t TAG_LENGTH = 16;

inline constexpr std::string_view DECRYPTION_FAILED_TEXT = "Decryption failed - credentials may be corrupted or from another device";
inline constexpr std::string_view INVALID_DATA_TEXT = "Invalid encrypted data";

[[nodiscard]] Result<std::string> encrypt_string(std::string_view plaintext, StorageKey const& key);
[[nodiscard]] Result<std::string> decrypt_string(std::string_view encoded, StorageKey const& key);

}
