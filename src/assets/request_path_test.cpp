/*
 * Pins the two steps from request path to lookup keys: the order of cutting and decoding, and the
 * order of the fallbacks.
 */
#include "assets/request_path.hpp"

#include <gtest/gtest.h>

namespace vorn::assets {
namespace {

TEST(RequestPath, DropsOneTrailingSlashThenDecodes)
{
    struct Case {
        std::string_view path;
        std::string_view decoded;
    };
    // In "/%%41" the first '%' is not followed by two hex digits, so it stays and "%41" becomes
    // 'A'. The number of replacements follows the bytes: E2 82 is one cut-off sequence and gives
    // one, while in ED A0 80 the second byte may not follow ED, so each of the three bytes gives
    // its own.
    constexpr Case cases[] = {
        { "", "" },
        { "/", "" },
        { "/index.html", "/index.html" },
        { "/assets/", "/assets" },
        { "/assets//", "/assets/" },
        { "/caf%C3%A9%20menu.txt", "/caf\xC3\xA9 menu.txt" },
        { "/caf%c3%a9", "/caf\xC3\xA9" },
        { "/a%2Fb", "/a/b" },
        // The slash goes before decoding, so an encoded one stays.
        { "/a%2F", "/a/" },
        { "/%3F", "/?" },
        { "/settings?tab=log", "/settings" },
        { "/settings/?tab=log", "/settings" },
        { "/a#top", "/a" },
        // Malformed escapes stay as they are.
        { "/100%", "/100%" },
        { "/%4", "/%4" },
        { "/%zz", "/%zz" },
        { "/%%41", "/%A" },
        // Invalid UTF-8: one U+FFFD per maximal invalid subpart.
        { "/%FF", "/\xEF\xBF\xBD" },
        { "/%C3", "/\xEF\xBF\xBD" },
        { "/%E2%82", "/\xEF\xBF\xBD" },
        { "/%E2%82x", "/\xEF\xBF\xBDx" },
        { "/%C0%AF", "/\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "/%F4%90%80%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "/%F0%9F%98%80", "/\xF0\x9F\x98\x80" },
        { "/\xFF", "/\xEF\xBF\xBD" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(decode_request_path(c.path), c.decoded);
    }
}

TEST(RequestPath, CandidatesEndWithThePageShell)
{
    using Keys = std::vector<std::string>;
    // Duplicates are kept: the empty path stands for "/index.html", which is then both first and
    // last.
    EXPECT_EQ(candidate_keys(""), (Keys { "/index.html", "/index.html.html", "/index.html/index.html", "/index.html" }));
    EXPECT_EQ(candidate_keys("/settings"), (Keys { "/settings", "/settings.html", "/settings/index.html", "/index.html" }));
    // Dot segments are left as text and not resolved, so this path does not turn into "/b".
    EXPECT_EQ(candidate_keys("/a/../b"), (Keys { "/a/../b", "/a/../b.html", "/a/../b/index.html", "/index.html" }));
    // Only one leading slash is dropped; the key keeps its own.
    EXPECT_EQ(candidate_keys("//x").front(), "//x");
}

}
}
