#pragma once

// The record sealed inside the credential file, as compact JSON with its keys in field order.
//
//   auto json = serialize_stored_credentials({ "7656...", "code", device_id, 1700000000 });
//   // {"steamid64":"7656...","securecode":"code","device_id":"...","created_at":1700000000}
//   auto record = parse_stored_credentials(json);

#include "common/error.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::accounts {

struct StoredCredentials {
    std::string steamid64;
    std::string securecode;
    std::string device_id;
    std::uint64_t created_at { 0 };

    bool operator==(StoredCredentials const&) const = default;
};

[[nodiscard]] Result<std::string> serialize_stored_credentials(StoredCredentials const& record);

// Keys in any order, unknown keys skipped; each field exactly once; only JSON white space may follow.
[[nodiscard]] Result<StoredCredentials> parse_stored_credentials(std::string_view text);

}
