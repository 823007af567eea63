#pragma once

// The sign-in callback's query turned into the payload of `login-token-ready`, written as compact
// JSON whose keys come out sorted at every level.
//
//   auto payload = payload_from_query("token=abc&user_id=42");
//   to_json_text(*payload);
//   // {"token":"abc","user":{"avatar_url":"","id":42,"provider":"","username":""}}

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::signin {

struct LoginTokenUser {
    std::string avatar_url;
    std::uint64_t id { 0 };
    std::string provider;
    std::string username;
};

struct LoginTokenPayload {
    std::string token;
    LoginTokenUser user;
};

// Digits after at most one "+", fitting in 64 bits; anything else reads as 0.
[[nodiscard]] std::uint64_t parse_user_id(std::string_view text);

// nullopt when the query carries no `token`; a later key replaces an earlier one.
[[nodiscard]] std::optional<LoginTokenPayload> payload_from_query(std::string_view query);

[[nodiscard]] std::string to_json_text(LoginTokenPayload const& payload);

}
