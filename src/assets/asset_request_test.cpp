/*
 * Checks how request paths become answers, using a table built from the fixture assets and the
 * same build read from disk as the reference. The path table covers fallbacks, escapes and dot
 * segments, and a second test compares whole policies. Two more tests build tables with damaged
 * streams to see a candidate skipped, and then the request failing once no candidate is left.
 */
#include "assets/asset_request.hpp"

#include "assets/test_support.hpp"

#include <gtest/gtest.h>

namespace vorn::assets {
// Declared outside the unnamed namespace below, where it would become a separate function with
// internal linkage.
const EmbeddedAssetData& fixture_asset_data();
}

namespace vorn::assets {
namespace {

using testing::Bytes;

// Each test gets a fresh table, so nothing one test decompressed is held over into the next.
class AssetRequest : public ::testing::Test {
protected:
    EmbeddedAssetTable m_table { fixture_asset_data() };
    std::map<std::string, Bytes> m_files = testing::read_build(VORN_FIXTURE_DIST);

    // The policy an HTML page must carry, computed here from the files themselves.
    std::string expected_policy(std::vector<std::string> const& page_sources = {}) const
    {
        // The page policy names no script-src, so the expected text appends one at the end, as
        // page_security_policy does.
        std::string policy = std::string(PAGE_CONTENT_SECURITY_POLICY) + "; script-src 'self'";
        // The map iterates in the byte order of its keys, which is also the order of the table's
        // script sources, so the hashes line up in the string.
        for (const auto& [key, bytes] : m_files) {
            if (key.ends_with(".js"))
                policy += " " + testing::sha256_source(bytes);
        }
        for (const auto& source : page_sources)
            policy += " " + source;
        // A page's own inline sources follow the hashes of the script files, matching the order in
        // which sources_for joins them.
        return policy;
    }
};

TEST_F(AssetRequest, AnswersEveryPathFromTheTable)
{
    struct Case {
        std::string_view path;
        std::string_view key;
        std::string_view type;
    };
    // The path is what the request carries, the key is the asset that must answer, and the type is
    // judged separately: "/vorn.svg" falls back to the page shell yet keeps the type of its own
    // extension.
    constexpr Case cases[] = {
        { "/", "/index.html", "text/html" },
        { "", "/index.html", "text/html" },
        { "/index.html", "/index.html", "text/html" },
        // No asset, then no .html, then no /index.html: the page shell.
        { "/settings", "/index.html", "text/html" },
        { "/settings/general/", "/index.html", "text/html" },
        { "/about", "/about.html", "text/html" },
        { "/docs", "/docs/index.html", "text/html" },
        { "/docs/", "/docs/index.html", "text/html" },
        { "/assets/app-Fx1.js", "/assets/app-Fx1.js", "text/javascript" },
        { "/assets/app-Fx1.js/", "/assets/app-Fx1.js", "text/javascript" },
        { "/assets/app-Fx2.css", "/assets/app-Fx2.css", "text/css" },
        { "/assets/app-Fx1.js?v=2", "/assets/app-Fx1.js", "text/javascript" },
        { "/caf%C3%A9%20menu.txt", "/caf\xC3\xA9 menu.txt", "text/plain" },
        // A missing script gets the page shell, typed by sniffing, so it never runs as a script.
        { "/assets/missing.js", "/index.html", "text/html" },
        { "/favicon.ico", "/index.html", "text/html" },
        { "/vorn.svg", "/index.html", "image/svg+xml" },
        // Dot segments are text to compare, never a way out of the table.
        { "/assets/../index.html", "/index.html", "text/html" },
        { "/assets/../assets/app-Fx1.js", "/index.html", "text/html" },
        { "/../../etc/passwd", "/index.html", "text/html" },
        { "/%2e%2e/%2e%2e/etc/passwd", "/index.html", "text/html" },
        { "/assets/..%2F..%2F..%2Fetc%2Fhostname", "/index.html", "text/html" },
        { "/..", "/index.html", "text/html" },
        { "/%00", "/index.html", "text/html" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto answer = serve_asset_request(m_table, c.path);
        ASSERT_TRUE(answer) << answer.error().message;
        EXPECT_EQ(answer->key, c.key);
        // Comparing with the file on disk proves that the bytes survived compression and
        // decompression, not just that the right key was chosen.
        EXPECT_EQ(answer->body, m_files.at(std::string(c.key)));
        EXPECT_EQ(answer->media_type, c.type);
        // The policy follows the key that answered, so "/assets/missing.js" carries one although
        // its path names a script.
        EXPECT_EQ(answer->content_security_policy.has_value(), c.key.ends_with(".html"));
    }
}

TEST_F(AssetRequest, HtmlAnswersCarryThePolicyWithEveryScriptHash)
{
    for (std::string_view path : { "/", "/index.html", "/settings", "/assets/missing.js", "/docs/" }) {
        SCOPED_TRACE(path);
        auto answer = serve_asset_request(m_table, path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->content_security_policy, expected_policy());
    }
    auto about = serve_asset_request(m_table, "/about");
    ASSERT_TRUE(about);
    // The hash covers the exact text between the script tags, so a changed space or quote in the
    // fixture page would break this match.
    auto inline_source = testing::sha256_source(testing::to_bytes("document.body.dataset.inline = \"yes\";"));
    EXPECT_EQ(about->content_security_policy, expected_policy({ inline_source }));
}

TEST_F(AssetRequest, ACorruptCandidateIsPassedOverForTheNext)
{
    const auto& good = *m_table.find("/index.html");
    const Bytes garbage(32, 0xFF);
    // Half a valid stream starts decoding properly and then runs out of input, a different failure
    // from the garbage, which is no stream of the stated size.
    auto cut = good.compressed.first(good.compressed.size() / 2);
    // The three candidates tried before the page shell are all present but damaged, so the answer
    // can come from "/index.html" only after each has failed.
    auto custom = testing::make_table({
        { "/index.html", good.compressed, good.size },
        { "/settings", garbage, 5 },
        { "/settings.html", cut, good.size },
        { "/settings/index.html", garbage, 5 },
    });
    EmbeddedAssetTable table(custom->data);
    auto answer = serve_asset_request(table, "/settings");
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(answer->key, "/index.html");
    EXPECT_EQ(answer->body, m_files.at("/index.html"));
}

TEST_F(AssetRequest, FailsWhenNotEvenThePageShellDecompresses)
{
    const Bytes garbage(32, 0xFF);
    auto custom = testing::make_table({ { "/index.html", garbage, 100 } });
    EmbeddedAssetTable table(custom->data);
    auto answer = serve_asset_request(table, "/anything");
    ASSERT_FALSE(answer);
    // The error names the asset that could not be decompressed, since the last failure replaces
    // the initial "no asset answers" text.
    EXPECT_NE(answer.error().message.find("/index.html"), std::string::npos);
    // Empty data has no slots, so every lookup misses and even "/" fails.
    EXPECT_FALSE(serve_asset_request(EmbeddedAssetTable(EmbeddedAssetData {}), "/"));
}

}
}
