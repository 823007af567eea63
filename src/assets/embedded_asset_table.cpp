/*
 * Looks up embedded assets by a hash computed at run time over generated tables, and passes their
 * bytes through the held decompressed copies.
 */
#include "assets/embedded_asset_table.hpp"

#include <string>

namespace vorn::assets {

const EmbeddedAsset* EmbeddedAssetTable::find(std::string_view key) const
{
    const auto& data = *m_data;
    auto slot = asset_slot(asset_hash(key, data.seed), data.slot_bits);
    if (slot >= data.slots.size())
        return nullptr;
    auto index = data.slots[slot];
    // An empty slot holds -1, so the sign is tested before the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= data.assets.size())
        return nullptr;
    const auto& asset = data.assets[static_cast<std::size_t>(index)];
    // An unknown key can hash to an occupied slot, so the stored key decides.
    return asset.key == key ? &asset : nullptr;
}

Result<std::vector<std::uint8_t>> EmbeddedAssetTable::get(std::string_view key) const
{
    const auto* asset = find(key);
    if (!asset)
        return make_error(ErrorCode::NotFound, "no asset " + std::string(key));
    auto bytes = m_held->get(*asset);
    if (!bytes)
        return make_error(bytes.error().code, "asset " + std::string(key) + ": " + bytes.error().message);
    // A copy, so the caller can move or change it without touching the shared bytes.
    return std::vector<std::uint8_t>(**bytes);
}

std::vector<std::string_view> EmbeddedAssetTable::sources_for(std::string_view page_key) const
{
    // Every page gets all script hashes first, then its own inline sources.
    std::vector<std::string_view> sources(m_data->script_sources.begin(), m_data->script_sources.end());
    for (const auto& page : m_data->pages) {
        if (page.key == page_key)
            sources.insert(sources.end(), page.sources.begin(), page.sources.end());
    }
    return sources;
}

}
