#pragma once

#include "shell/asset_server.hpp"

#include <memory>

namespace vorn::app {

// A one-page stand-in used when the program is built without the page's assets.
[[nodiscard]] std::unique_ptr<shell::AssetServer const> make_placeholder_assets(std::string security_policy);

}
