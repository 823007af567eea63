// The program's own table against the page build it was made from.

#include "assets/asset_request.hpp"
#include "assets/program_assets.hpp"
#include "assets/test_support.hpp"

#include <gtest/gtest.h>
#include <regex>

namespace vorn::assets {
namespace {

using testing::Bytes;

// Each test gets a new table, with its own store of held bytes, and reads the page build from disk
// again.
class EmbeddedAssets : public ::testing::Test {
protected:
    EmbeddedAssetTable m_table { program_asset_data() };
    std::map<std::string, Bytes> m_files = testing::read_build(VORN_PAGE_DIST);
};

TEST_F(EmbeddedAssets, EveryAssetDecompressesToTheViteOutput)
{
    // The pinned count comes first, so a ninth file in the build is reported as a changed shape
    // and not as an outdated table.
    ASSERT_EQ(m_files.size(), 8U) << "the page build in " VORN_PAGE_DIST " is not the embedded shape";
    ASSERT_EQ(m_table.assets().size(), m_files.size()) << "the table is older than the page build; rebuild";
    for (auto const& [key, bytes] : m_files) {
        SCOPED_TRACE(key);
        auto stored = m_table.get(key);
        ASSERT_TRUE(stored) << stored.error().message;
        EXPECT_EQ(*stored, bytes);
    }
}

TEST_F(EmbeddedAssets, ThePageShellCarriesThePolicyOfItsSixScripts)
{
    // The policy is rebuilt from the decompressed scripts, not from script_sources(), so a wrong
    // stored hash shows up. Each script adds a space and its source in table order: "script-src
    // 'self' 'sha256-...' 'sha256-...'".
    std::string expected = std::string(PAGE_CONTENT_SECURITY_POLICY) + "; script-src 'self'";
    std::size_t scripts = 0;
    for (auto const& asset : m_table.assets()) {
        if (!asset.key.ends_with(".js"))
            continue;
        auto bytes = m_table.get(asset.key);
        ASSERT_TRUE(bytes);
        expected += " " + testing::sha256_source(*bytes);
        ++scripts;
    }
    // The loop adds nothing for inline scripts, so the equality below also requires that the
    // policy lists none for this page.
    EXPECT_EQ(scripts, 6U);
    auto answer = serve_asset_request(m_table, "/");
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(answer->key, "/index.html");
    EXPECT_EQ(answer->media_type, "text/html");
    EXPECT_EQ(answer->content_security_policy, expected);
}

TEST_F(EmbeddedAssets, ThePageShellRefersToAssetsOfTheTable)
{
    auto shell = m_table.get("/index.html");
    ASSERT_TRUE(shell);
    std::string html(shell->begin(), shell->end());
    // The match refers into `html`, which must stay alive and unchanged while its groups are read.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(html, match, std::regex(R"re(<script type="module" crossorigin src="([^"]+)")re")));
    EXPECT_TRUE(m_table.contains(match[1].str())) << match[1];
    ASSERT_TRUE(std::regex_search(html, match, std::regex(R"re(<link rel="stylesheet" crossorigin href="([^"]+)")re")));
    EXPECT_TRUE(m_table.contains(match[1].str())) << match[1];
    ASSERT_TRUE(std::regex_search(html, match, std::regex(R"re(<link rel="icon" type="image/svg\+xml" href="([^"]+)")re")));
    // The icon is not in the table, so the request is answered with the page shell. The key says
    // so, yet the media type must follow the requested path.
    EXPECT_FALSE(m_table.contains(match[1].str()));
    auto icon = serve_asset_request(m_table, match[1].str());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->key, "/index.html");
    EXPECT_EQ(icon->media_type, "image/svg+xml");
}

}
}
