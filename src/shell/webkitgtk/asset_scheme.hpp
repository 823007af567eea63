#pragma once

// The embedded page at the asset origin: every request path answered from the program's table,
// with its media type and, on HTML, the content security policy; nothing comes from the disk.

#include "shell/asset_server.hpp"

#include <memory>
#include <webkit2/webkit2.h>

namespace vorn::shell::gtk {

inline constexpr char const* ASSET_SCHEME = "vorn";

// Registers the scheme as secure and CORS-enabled, so module scripts, fetch and storage work.
void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<AssetServer const> assets);

}
