#pragma once

#include <string_view>

namespace vorn {

// The origin of the embedded page; a custom scheme because WebKit serves no http(s) from memory.
inline constexpr std::string_view APP_ASSET_ORIGIN = "vorn://app";

// True when the URL is a page of the given origin (scheme and host exactly, then a path or nothing).
[[nodiscard]] constexpr bool is_on_origin(std::string_view url, std::string_view origin = APP_ASSET_ORIGIN)
{
    if (origin.empty() || !url.starts_with(origin))
        return false;
    auto rest = url.substr(origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}
