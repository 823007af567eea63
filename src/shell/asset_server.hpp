#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

struct AssetResponse {
    std::vector<std::uint8_t> body;
    std::string media_type;
    // Set on HTML answers only.
    std::optional<std::string> content_security_policy;
};

// Answers every request path at the asset origin from the program's own table; nothing else is served.
class AssetServer {
public:
    virtual ~AssetServer() = default;
    [[nodiscard]] virtual AssetResponse serve(std::string_view request_path) const = 0;
};

}
