#pragma once

// The page's files, compiled in. A lookup is one hash and one comparison; get() decompresses an
// asset once and keeps its bytes while the held total stays within the limit.
//
//   EmbeddedAssetTable table(program_asset_data());
//   auto bytes = table.get("/index.html");
//   if (!bytes) log(bytes.error().message);

#include "assets/decompressed_assets.hpp"
#include "assets/embedded_asset_data.hpp"
#include "common/error.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace vorn::assets {

class EmbeddedAssetTable {
public:
    // Enough for the whole page several times over.
    static constexpr std::size_t DEFAULT_HELD_BYTES = 16u << 20;

    explicit EmbeddedAssetTable(const EmbeddedAssetData& data, std::size_t held_byte_limit = DEFAULT_HELD_BYTES)
        : m_data(&data)
        , m_held(std::make_shared<DecompressedAssets>(held_byte_limit))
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
    [[nodiscard]] std::size_t held_bytes() const { return m_held->held_bytes(); }

private:
    const EmbeddedAssetData* m_data;
    // Shared by copies of the table: they answer from the same constant data.
    std::shared_ptr<DecompressedAssets> m_held;
};

}
