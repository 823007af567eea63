/*
 * Checks the embedded table against a fixture build on disk and against small tables made by hand.
 * The fixture tests take the files on disk as the truth: each key must be found, decompress to the
 * same bytes and, for a script, hash to the listed source. The others cover the keys a lookup must
 * refuse, what stays held under different limits, and streams that cannot be decompressed.
 */
#include "assets/embedded_asset_table.hpp"

#include "assets/test_support.hpp"

#include <gtest/gtest.h>

namespace vorn::assets {
const EmbeddedAssetData& fixture_asset_data();
}

namespace vorn::assets {
namespace {

using testing::Bytes;

// Equal counts and a successful get() for each file prove both directions: as the keys are
// distinct, an extra entry in the table would make the counts differ.
TEST(EmbeddedAssetTable, HoldsEveryFileOfTheBuildAndNothingElse)
{
    EmbeddedAssetTable table(fixture_asset_data());
    auto files = testing::read_build(VORN_FIXTURE_DIST);
    ASSERT_EQ(table.assets().size(), files.size());
    for (const auto& [key, bytes] : files) {
        SCOPED_TRACE(key);
        auto stored = table.get(key);
        ASSERT_TRUE(stored) << stored.error().message;
        EXPECT_EQ(*stored, bytes);
    }
}

TEST(EmbeddedAssetTable, FindsOnlyExactKeys)
{
    EmbeddedAssetTable table(fixture_asset_data());
    // The length 12 keeps the trailing NUL: "/index.html" has 11 characters, so a lookup that
    // stopped at the NUL would take this key for the real one.
    const std::string_view keys[] = { "", "/", "index.html", "/INDEX.html", "/index.htm", "/index.html/", "/assets", "/assets/",
             "/assets/app-Fx1", "/caf%C3%A9%20menu.txt", "//index.html", std::string_view("/index.html\0", 12) };
    for (auto key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(table.find(key), nullptr);
        auto missing = table.get(key);
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error().code, ErrorCode::NotFound);
    }
    // The key is stored decoded, so the file missed above as "%C3%A9%20" is found here.
    EXPECT_TRUE(table.contains("/caf\xC3\xA9 menu.txt"));
}

TEST(EmbeddedAssetTable, ScriptSourcesAreTheHashesOfTheDecompressedScriptsInKeyOrder)
{
    EmbeddedAssetTable table(fixture_asset_data());
    std::vector<std::string> expected;
    for (const auto& asset : table.assets()) {
        if (!asset.key.ends_with(".js"))
            continue;
        auto bytes = table.get(asset.key);
        ASSERT_TRUE(bytes);
        expected.push_back(testing::sha256_source(*bytes));
    }
    ASSERT_EQ(expected.size(), 3U);
    std::vector<std::string> stored(table.script_sources().begin(), table.script_sources().end());
    EXPECT_EQ(stored, expected);
    // Strict less-than also rules out duplicate keys, and it makes the list built above in table
    // order a list in key order.
    for (std::size_t i = 1; i < table.assets().size(); ++i)
        EXPECT_LT(table.assets()[i - 1].key, table.assets()[i].key);
}

TEST(EmbeddedAssetTable, APageAddsTheSourcesOfItsOwnInlineScripts)
{
    EmbeddedAssetTable table(fixture_asset_data());
    auto scripts = table.script_sources();
    auto shell = table.sources_for("/index.html");
    EXPECT_EQ(std::vector<std::string_view>(scripts.begin(), scripts.end()), shell);

    auto about = table.sources_for("/about.html");
    ASSERT_EQ(about.size(), scripts.size() + 1);
    EXPECT_EQ(about.back(), testing::sha256_source(testing::to_bytes("document.body.dataset.inline = \"yes\";")));
}

TEST(EmbeddedAssetTable, ACorruptStreamIsAFailureNotBytes)
{
    const Bytes garbage(64, 0xFF);
    // The table keeps a pointer to this data, so `custom` has to outlive it.
    auto custom = testing::make_table({ { "/index.html", garbage, 10 } });
    EmbeddedAssetTable table(custom->data);
    // The key is known, so the failure comes only from decompressing and must be Io, not NotFound.
    ASSERT_TRUE(table.contains("/index.html"));
    auto bytes = table.get("/index.html");
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().code, ErrorCode::Io);
}

TEST(EmbeddedAssetTable, HeldBytesAnswerAlikeAndStayWithinTheLimit)
{
    auto files = testing::read_build(VORN_FIXTURE_DIST);
    std::size_t total = 0;
    std::size_t largest = 0;
    for (const auto& [key, bytes] : files) {
        total += bytes.size();
        largest = std::max(largest, bytes.size());
    }
    // Files of 100, 20 and 5 bytes would give total 125 and largest 100. A limit of 99 then holds
    // the other 25, and a limit of 125 holds all. The second case needs the smaller files to fit
    // together in `largest - 1`.
    struct Case {
        std::size_t limit;
        std::size_t held;
    };
    // The big script alone is larger than the second limit, so it is never held there.
    const Case cases[] = { { 0, 0 }, { largest - 1, total - largest }, { total, total }, { EmbeddedAssetTable::DEFAULT_HELD_BYTES, total } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        EmbeddedAssetTable table(fixture_asset_data(), c.limit);
        // The first round fills the store and the later ones ask again, so a repeated get() must
        // neither change the bytes nor count them twice.
        for (int round = 0; round < 3; ++round) {
            for (const auto& [key, bytes] : files) {
                auto stored = table.get(key);
                ASSERT_TRUE(stored) << stored.error().message;
                EXPECT_EQ(*stored, bytes) << key;
            }
            EXPECT_EQ(table.held_bytes(), c.held);
        }
    }
}

TEST(EmbeddedAssetTable, ACorruptStreamIsNeverHeld)
{
    const Bytes garbage(64, 0xFF);
    auto custom = testing::make_table({ { "/index.html", garbage, 10 } });
    EmbeddedAssetTable table(custom->data);
    // The second call must fail like the first, not find something left behind by it.
    for (int round = 0; round < 2; ++round)
        EXPECT_FALSE(table.get("/index.html"));
    EXPECT_EQ(table.held_bytes(), 0U);
}

TEST(EmbeddedAssetTable, AnEmptyTableFindsNothing)
{
    EmbeddedAssetData empty {};
    EmbeddedAssetTable table(empty);
    EXPECT_EQ(table.find("/index.html"), nullptr);
    EXPECT_TRUE(table.sources_for("/index.html").empty());
}

}
}
