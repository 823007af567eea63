#pragma once

// Answers a request to the asset origin from the table alone: every path gets an answer (in the
// end the page shell), and nothing outside the table is ever served.
//
//   auto answer = serve_asset_request(table, "/assets/missing.js");
//   // answer->key == "/index.html", media type "text/html", with the page's policy

#include "assets/content_security_policy.hpp"
#include "assets/embedded_asset_table.hpp"
#include "common/error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::assets {

struct AssetAnswer {
    // The asset that answered.
    std::string key;
    std::vector<std::uint8_t> body;
    std::string media_type;
    // Set on HTML answers only.
    std::optional<std::string> content_security_policy;
};

// Fails only when not even "/index.html" can be decompressed.
[[nodiscard]] Result<AssetAnswer> serve_asset_request(EmbeddedAssetTable const& table, std::string_view request_path,
    std::string_view configured_policy = PAGE_CONTENT_SECURITY_POLICY);

}
