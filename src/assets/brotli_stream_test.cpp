/*
 * Decodes a large fixture asset whole, then damages its stream or its stated size in several ways
 * and expects each variant to be refused. The first test guards the size assumptions that the cuts
 * in the second rely on.
 */
#include "assets/brotli_stream.hpp"

#include "assets/embedded_asset_table.hpp"
#include "assets/test_support.hpp"

#include <gtest/gtest.h>

namespace vorn::assets {
EmbeddedAssetData const& fixture_asset_data();
}

namespace vorn::assets {
namespace {

using testing::Bytes;

// The large fixture spans several 4096-byte steps of input and of output.
EmbeddedAsset const& big_asset()
{
    // Static, so the table is built once for both tests. The lookup below is dereferenced
    // unchecked and needs the fixture to keep this key.
    static const EmbeddedAssetTable table(fixture_asset_data());
    return *table.find("/assets/big-Fx4.js");
}

// An owned copy, which the cases can cut and extend without touching the embedded data.
Bytes stream_of(EmbeddedAsset const& asset)
{
    return Bytes(asset.compressed.begin(), asset.compressed.end());
}

TEST(BrotliStream, DecodesAStreamLongerThanOneStepBothWays)
{
    auto const& asset = big_asset();
    // Guards the fixture: a smaller file would still decode, but no longer exercise refilling the
    // input or draining the output repeatedly.
    ASSERT_GT(asset.compressed.size(), 4096U);
    ASSERT_GT(asset.size, 4 * 4096U);
    auto bytes = decompress_brotli(asset.compressed, asset.size);
    ASSERT_TRUE(bytes) << bytes.error().message;
    auto files = testing::read_build(VORN_FIXTURE_DIST);
    EXPECT_EQ(*bytes, files.at("/assets/big-Fx4.js"));
}

TEST(BrotliStream, RefusesEveryDamagedStreamWithoutPartialBytes)
{
    auto const& asset = big_asset();
    auto whole = stream_of(asset);
    struct Case {
        char const* name;
        Bytes stream;
        std::size_t expected_size;
    };
    // The length must not exceed the stream, so the cuts at 1000 and 4096 depend on the large
    // fixture.
    auto cut = [&](std::size_t length) { return Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)); };
    auto with_trailer = whole;
    with_trailer.push_back(0);
    // The last three cases keep the stream intact and change only the stated size. One byte too
    // many is noticed at the end of the stream, while one too few, or zero, is noticed as soon as
    // the output passes it.
    std::vector<Case> cases {
        { "empty", {}, asset.size },
        { "one byte", cut(1), asset.size },
        { "cut inside the first step", cut(1000), asset.size },
        { "cut at a step boundary", cut(4096), asset.size },
        { "one byte short", cut(whole.size() - 1), asset.size },
        { "a byte after the end", with_trailer, asset.size },
        { "all bits set", Bytes(whole.size(), 0xFF), asset.size },
        { "decodes to fewer bytes than the asset", whole, asset.size + 1 },
        { "decodes to more bytes than the asset", whole, asset.size - 1 },
        { "no output expected at all", whole, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = decompress_brotli(c.stream, c.expected_size);
        ASSERT_FALSE(bytes);
        // Failed is reserved for a decoder that cannot be created, so damaged data must report Io.
        EXPECT_EQ(bytes.error().code, ErrorCode::Io);
        EXPECT_FALSE(bytes.error().message.empty());
    }
}

}
}
