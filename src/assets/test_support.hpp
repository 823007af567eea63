#pragma once

// Helpers of the asset tests: the files of a build folder, and CSP sources computed independently
// of the generator.

#include "assets/embedded_asset_data.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::assets::testing {

using Bytes = std::vector<std::uint8_t>;

// Every file below `root`, by its key ("/" + the path relative to root).
std::map<std::string, Bytes> read_build(std::filesystem::path const& root);

// "'sha256-<base64>'" of the bytes.
std::string sha256_source(Bytes const& bytes);

Bytes to_bytes(std::string_view text);

// A table over chosen streams (a corrupt one, say), hashed at run time; keep it alive while used.
struct CustomTable {
    std::vector<EmbeddedAsset> assets;
    std::vector<std::int16_t> slots;
    std::vector<std::string_view> script_sources;
    EmbeddedAssetData data;
};

std::unique_ptr<CustomTable> make_table(std::vector<EmbeddedAsset> assets, std::vector<std::string_view> script_sources = {});

}
