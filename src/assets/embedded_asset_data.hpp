#pragma once

// The constant data of an asset table, as tools/embed-assets generates it:
//
//   const EmbeddedAssetData& program_asset_data();   // defined in the generated source
//   EmbeddedAssetTable table(program_asset_data());

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vorn::assets {

struct EmbeddedAsset {
    // The asset's path with one leading "/", e.g. "/index.html".
    std::string_view key;
    // A Brotli stream.
    std::span<const std::uint8_t> compressed;
    // Bytes after decompression; a stream that decodes to any other length is corrupt.
    std::size_t size { 0 };
};

struct PageSources {
    std::string_view key;
    // CSP sources of the page's own inline scripts.
    std::span<const std::string_view> sources;
};

struct EmbeddedAssetData {
    // In the byte order of their keys.
    std::span<const EmbeddedAsset> assets;
    // Perfect hash: slot → index into `assets`, or -1.
    std::span<const std::int16_t> slots;
    std::uint64_t seed { 0 };
    // The table has 2^slot_bits slots.
    unsigned slot_bits { 0 };
    // "'sha256-<base64>'" of each script asset, in the order of `assets`.
    std::span<const std::string_view> script_sources;
    std::span<const PageSources> pages;
};

// 64-bit FNV-1a over the key's bytes, started from the offset basis XOR seed; the slot is the
// top slot_bits bits. tools/embed-assets searches the seed under which no two keys share a slot.
[[nodiscard]] constexpr std::uint64_t asset_hash(std::string_view key, std::uint64_t seed)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL ^ seed;
    for (char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

[[nodiscard]] constexpr std::size_t asset_slot(std::uint64_t hash, unsigned slot_bits)
{
    return slot_bits == 0 ? 0 : static_cast<std::size_t>(hash >> (64 - slot_bits));
}

}
