/*
 * Runs one table of texts through both the bare nesting check and the limited parser, so that the
 * two must agree on each text. Small builders produce texts of an exact depth, which puts cases
 * right on the limit and one level past it. A text within the limit must give the same value as
 * the plain parser, and the two kinds of refusal must carry their own messages.
 */
#include "common/limited_json.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The depth is exact and `inside` adds to it only if it nests itself: arrays(3, "null") gives
// "[[[null]]]".
std::string arrays(std::size_t depth, std::string_view inside = "")
{
    return std::string(depth, '[') + std::string(inside) + std::string(depth, ']');
}

// Objects and arrays by turns, `{"a":[{"a":[...]}]}`, `depth` levels in all.
std::string mixed(std::size_t depth)
{
    std::string open;
    std::string close;
    for (std::size_t level = 0; level < depth; ++level) {
        bool const object = level % 2 == 0;
        open += object ? R"({"a":)" : "[";
        // Closers go in at the front because the level opened last closes first.
        close.insert(0, object ? "}" : "]");
    }
    // An odd depth ends on an object whose key still lacks its value; a scalar fills the gap
    // without adding a level. An even depth ends on an array, which may stay empty.
    if (depth % 2 == 1)
        open += "1";
    return open + close;
}

TEST(LimitedJson, RefusesNestingPastTheLimitWhateverItIsMadeOf)
{
    constexpr auto LIMIT = JSON_NESTING_LIMIT;
    struct Case {
        char const* what;
        std::string text;
        JsonNesting nesting;
    };
    // A wrapping object or array takes a level of its own, so it can hold LIMIT - 1 arrays: 1 +
    // 511 = 512.
    Case const cases[] = {
        { "a scalar", "27015", JsonNesting::Within },
        { "a text", R"("[[[")", JsonNesting::Within },
        { "arrays at the limit", arrays(LIMIT), JsonNesting::Within },
        { "arrays one past it", arrays(LIMIT + 1), JsonNesting::TooDeep },
        { "objects and arrays at the limit", mixed(LIMIT), JsonNesting::Within },
        { "objects and arrays one past it", mixed(LIMIT + 1), JsonNesting::TooDeep },
        { "an object at the limit", R"({"k":)" + arrays(LIMIT - 1, "null") + "}", JsonNesting::Within },
        { "an object one past it", R"({"k":)" + arrays(LIMIT, "null") + "}", JsonNesting::TooDeep },
        // The depth falls again when a level closes: siblings do not add up.
        { "siblings at the limit", "[" + arrays(LIMIT - 1) + "," + arrays(LIMIT - 1) + "]", JsonNesting::Within },
        { "the second sibling one past it", "[" + arrays(LIMIT - 1) + "," + arrays(LIMIT) + "]", JsonNesting::TooDeep },
        { "200,000 levels", arrays(200'000), JsonNesting::TooDeep },
        // Refused as soon as the limit is passed, before the rest is read.
        { "too deep, then never closed", std::string(LIMIT + 1, '[') + "!", JsonNesting::TooDeep },
        { "not closed within the limit", std::string(LIMIT, '['), JsonNesting::Malformed },
        { "nothing", "", JsonNesting::Malformed },
        { "trailing text", "[] x", JsonNesting::Malformed },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(json_nesting(c.text), c.nesting);
        auto const value = parse_json_limited(c.text);
        EXPECT_EQ(value.has_value(), c.nesting == JsonNesting::Within);
        if (c.nesting == JsonNesting::Within) {
            EXPECT_EQ(*value, nlohmann::json::parse(c.text));
        } else if (c.nesting == JsonNesting::TooDeep) {
            // The number is spelled out, so a change of JSON_NESTING_LIMIT has to be made in this
            // text too.
            EXPECT_EQ(value.error().message, "JSON nests deeper than 512 levels");
        } else {
            EXPECT_EQ(value.error().message, "not valid JSON");
        }
    }
}

}
}
