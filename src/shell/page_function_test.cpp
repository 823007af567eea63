/*
 * Checks the built body and the JSON text as strings and parsed values, without running any
 * script. The cases cover the order of the names, text with awkward bytes, and the names and
 * argument types that are refused.
 */
#include "shell/page_function.hpp"

#include <gtest/gtest.h>

namespace vorn::shell {
namespace {

using namespace std::string_literals;

TEST(PageFunction, TakesItsArgumentsBackAsLocalVariables)
{
    // The names are given out of order on purpose: the body must list them sorted.
    auto function = page_function("form.submit();", { { "uid", "42" }, { "action", "https://forum.example/" }, { "auth", "x" } });
    ASSERT_TRUE(function);
    EXPECT_EQ(function->body, "var { action, auth, uid } = JSON.parse(vornArguments);\nform.submit();");
    auto bare = page_function("go();", nlohmann::json::object());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->body, "go();");
    EXPECT_EQ(bare->arguments, "{}");
}

// The one JSON text holds each value as it was given: the page's JSON.parse gives back the same.
TEST(PageFunction, CarriesAnyTextUnchanged)
{
    struct Case {
        std::string given;
        std::string arrives;
    };
    // The s suffix keeps a zero byte inside the string, where a plain literal would end. "a\xff"
    // and "b\xc3" are split because b is a hex digit and would join the escape before it.
    Case const cases[] = {
        { "a\0b"s, "a\0b"s },
        { "\0"s, "\0"s },
        { "'\"\\</script>\n\r\t\xe2\x80\xa8\xf0\x9f\x98\x80", "'\"\\</script>\n\r\t\xe2\x80\xa8\xf0\x9f\x98\x80" },
        { "\x01\x1f\x7f", "\x01\x1f\x7f" },
        // Not UTF-8: each bad sequence becomes U+FFFD, the text around it stays.
        { "a\xff"
          "b\xc3",
            "a\xef\xbf\xbd"
            "b\xef\xbf\xbd" },
    };
    for (auto const& c : cases) {
        // Dumps the expected text, not the given one, since this strict dump would throw on the
        // bytes that are not UTF-8.
        SCOPED_TRACE(nlohmann::json(c.arrives).dump());
        auto function = page_function("", { { "text", c.given }, { "count", 7 } });
        ASSERT_TRUE(function);
        EXPECT_EQ(function->arguments.find('\0'), std::string::npos);
        EXPECT_EQ(nlohmann::json::parse(function->arguments), (nlohmann::json { { "text", c.arrives }, { "count", 7 } }));
    }
}

TEST(PageFunction, RefusesWhatCannotBeLocalVariables)
{
    // The first three are not objects; the others are objects that fail on their one name. The
    // accented name fails because just ASCII letters, digits, _ and $ pass.
    nlohmann::json const refused[] = {
        nlohmann::json::array({ "url" }),
        "url",
        nullptr,
        { { "", "x" } },
        { { "1st", "x" } },
        { { "a-b", "x" } },
        { { "url, x", "x" } },
        { { "x } = 0; alert(1); var { y", "x" } },
        { { "caf\xc3\xa9", "x" } },
    };
    for (auto const& arguments : refused) {
        SCOPED_TRACE(arguments.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        auto function = page_function("go();", arguments);
        ASSERT_FALSE(function);
        EXPECT_EQ(function.error().code, ErrorCode::InvalidArgument);
    }
    EXPECT_TRUE(page_function("go();", { { "_url", 1 }, { "$x9", 2 } }));
}

}
}
