/*
 * Checks the form parser against a table that runs from empty and repeated pieces to broken
 * escapes and bytes that are not UTF-8.
 */
#include "common/url/form_urlencoded.hpp"

#include <gtest/gtest.h>

namespace vorn::url {
namespace {

TEST(FormUrlencoded, ParsesEveryInputWithoutFailing)
{
    struct Case {
        char const* input;
        FormPairs pairs;
    };
    // Empty pieces give no pair, yet "=value" gives one with an empty name. %FF and %C3 each
    // become a U+FFFD of their own, and a byte order mark is kept. The NUL row states its length
    // because a C string would end at the zero byte.
    Case const cases[] = {
        { "", {} },
        { "a=1&b=2", { { "a", "1" }, { "b", "2" } } },
        { "a=1&&b=2&", { { "a", "1" }, { "b", "2" } } },
        { "bare", { { "bare", "" } } },
        { "=value", { { "", "value" } } },
        { "a==b=c", { { "a", "=b=c" } } },
        { "x+y=a+b%20c", { { "x y", "a b c" } } },
        { "a=%zz&b=%4&c=%", { { "a", "%zz" }, { "b", "%4" }, { "c", "%" } } },
        { "a=%2B%26%3D", { { "a", "+&=" } } },
        { "name=%E5%B0%8F%E6%98%8E", { { "name", "\xe5\xb0\x8f\xe6\x98\x8e" } } },
        { "bad=%FF%C3", { { "bad", "\xef\xbf\xbd\xef\xbf\xbd" } } },
        { "bom=%EF%BB%BFx", { { "bom", "\xef\xbb\xbfx" } } },
        { "nul=a%00b", { { "nul", std::string("a\0b", 3) } } },
        { "k=1&k=2", { { "k", "1" }, { "k", "2" } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(parse_form_urlencoded(c.input), c.pairs);
    }
}

}
}
