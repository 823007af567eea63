/*
 * Returns a held copy if there is one, else decompresses the asset and keeps it if it fits.
 */
#include "assets/decompressed_assets.hpp"

#include "assets/brotli_stream.hpp"

namespace vorn::assets {

Result<AssetBytes> DecompressedAssets::get(const EmbeddedAsset& asset)
{
    // Held through the decompression, so simultaneous requests do not repeat it.
    std::scoped_lock lock(m_mutex);
    if (auto held = m_held.find(&asset); held != m_held.end())
        return held->second;
    auto bytes = decompress_brotli(asset.compressed, asset.size);
    if (!bytes)
        return tl::unexpected(bytes.error());
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    // The held bytes stay within the limit, so this subtraction cannot wrap.
    if (shared->size() <= m_limit - m_held_bytes) {
        m_held.emplace(&asset, shared);
        m_held_bytes += shared->size();
    }
    return shared;
}

std::size_t DecompressedAssets::held_bytes() const
{
    std::scoped_lock lock(m_mutex);
    return m_held_bytes;
}

}
