#include "common/url/utf8.hpp"

#include <gtest/gtest.h>

namespace vorn::url {
namespace {

TEST(Utf8, DecodesAndReplacesAsTheEncodingStandard)
{
    struct Case {
        char const* bytes;
        std::u32string points;
    };
    Case const cases[] = {
        { "abc", U"abc" },
        { "caf\xc3\xa9", U"caf\u00e9" },
        { "\xf0\x9f\x98\x80", U"\U0001F600" },
        { "\xff", U"\ufffd" },
        { "\xc3", U"\ufffd" },
        { "\xe2\x82", U"\ufffd" },
        { "\xe2\x82x", U"\ufffdx" },
        { "\xed\xa0\x80", U"\ufffd\ufffd\ufffd" }, // a surrogate is no scalar value
        { "\xc0\xaf", U"\ufffd\ufffd" },
        { "\xf4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decode_utf8(c.bytes), c.points);
    }
}

TEST(Utf8, EncodesEveryLength)
{
    EXPECT_EQ(encode_utf8(U"a\u00e9\u20ac\U0001F600"), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}

}
}
