#pragma once

// The program's page, generated from ui/dist into the library vorn_embedded_assets.
//
//   EmbeddedAssetTable table(program_asset_data());

#include "assets/embedded_asset_data.hpp"

namespace vorn::assets {

[[nodiscard]] EmbeddedAssetData const& program_asset_data();

}
