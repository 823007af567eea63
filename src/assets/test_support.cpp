/*
 * Supplies the asset tests with files read from disk, CSP sources computed through OpenSSL, and
 * lookup tables built at run time from chosen entries.
 */
#include "assets/test_support.hpp"

#include <fstream>
#include <iterator>
#include <openssl/evp.h>
#include <stdexcept>

namespace vorn::assets::testing {

std::map<std::string, Bytes> read_build(std::filesystem::path const& root)
{
    std::map<std::string, Bytes> files;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        // Binary mode keeps line endings as stored; a translated byte would break the comparison
        // and the hash.
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // generic_string() separates with '/' on each platform, so "assets/a.js" below the root
        // becomes "/assets/a.js".
        files.emplace("/" + entry.path().lexically_relative(root).generic_string(), std::move(bytes));
    }
    return files;
}

std::string sha256_source(Bytes const& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("EVP_Digest failed");
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // NUL. The 32 bytes of SHA-256 give 44 characters.
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    auto written = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    return "'sha256-" + std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(written)) + "'";
}

Bytes to_bytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Keys must be distinct: equal keys share a slot under any seed, and the search ends only when no
// two entries clash.
std::unique_ptr<CustomTable> make_table(std::vector<EmbeddedAsset> assets, std::vector<std::string_view> script_sources)
{
    auto table = std::make_unique<CustomTable>();
    table->assets = std::move(assets);
    table->script_sources = std::move(script_sources);
    // Starts with the smallest power of two that has room for all: 3 assets give 2 bits, 4 slots.
    unsigned bits = 0;
    while ((std::size_t { 1 } << bits) < table->assets.size())
        ++bits;
    // After 100000 seeds without success the number of slots doubles.
    for (;; ++bits) {
        for (std::uint64_t seed = 0; seed < 100000; ++seed) {
            std::vector<std::int16_t> slots(std::size_t { 1 } << bits, -1);
            bool clash = false;
            for (std::size_t i = 0; i < table->assets.size() && !clash; ++i) {
                auto& slot = slots[asset_slot(asset_hash(table->assets[i].key, seed), bits)];
                // -1 marks a free slot; any other value is the index of the asset that already
                // took it.
                clash = slot != -1;
                slot = static_cast<std::int16_t>(i);
            }
            if (clash)
                continue;
            table->slots = std::move(slots);
            table->data = EmbeddedAssetData { table->assets, table->slots, seed, bits, table->script_sources, {} };
            return table;
        }
    }
}

}
