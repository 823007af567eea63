#pragma once

// Decompressed assets kept for the rest of the run, so a page load decompresses each at most
// once. Bounded: an asset that would take the held bytes past the limit is decompressed on every
// request instead. The first assets asked for (the page shell, the bundle, the style sheet) are
// the ones kept.
//
//   DecompressedAssets held(8 << 20);
//   auto bytes = held.get(*table.find("/index.html"));

#include "assets/embedded_asset_data.hpp"
#include "common/error.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vorn::assets {

using AssetBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class DecompressedAssets {
public:
    explicit DecompressedAssets(std::size_t byte_limit)
        : m_limit(byte_limit)
    {
    }

    // Fails as decompress_brotli does; a failing stream is never kept.
    [[nodiscard]] Result<AssetBytes> get(const EmbeddedAsset& asset);
    [[nodiscard]] std::size_t held_bytes() const;

private:
    std::size_t m_limit;
    // One table may answer requests from more than one thread.
    mutable std::mutex m_mutex;
    std::unordered_map<const EmbeddedAsset*, AssetBytes> m_held;
    std::size_t m_held_bytes { 0 };
};

}
