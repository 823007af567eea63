#pragma once

// The page's files, compiled in. A lookup is one hash and one comparison; every get()
// decompresses anew, so nothing is held beyond the constant data.
//
//   EmbeddedAssetTable table(program_asset_data());
//   auto bytes = table.get("/index.html");
//   if (!bytes) log(bytes.error().message);

#include "assets/embedded_asset_data.hpp"
#include "common/error.hpp"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorn::assets {

class EmbeddedAssetTable {
public:
    explicit EmbeddedAssetTable(const EmbeddedAssetData& data)
        : m_data(&data)
    {
    }

    // The asset stored under exactly this key, or nullptr.
    [[nodiscard]] const EmbeddedAsset* find(std::string_view key) const;
    [[nodiscard]] bool contains(std::string_view key) const { return find(key) != nullptr; }

    // The uncompressed bytes; fails when the key is unknown or its stream cannot be decompressed.
    [[nodiscard]] Result<std::vector<std::uint8_t>> get(std::string_view key) const;

    // The CSP sources an HTML page needs: every script's hash, then the page's own.
    [[nodiscard]] std::vector<std::string_view> sources_for(std::string_view page_key) const;

    [[nodiscard]] std::span<const EmbeddedAsset> assets() const { return m_data->assets; }
    [[nodiscard]] std::span<const std::string_view> script_sources() const { return m_data->script_sources; }

private:
    const EmbeddedAssetData* m_data;
};

}
