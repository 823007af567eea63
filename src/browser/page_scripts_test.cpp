/*
 * Checks that awkward text passes through the argument builders unchanged and that both function
 * bodies hold their key call.
 */
#include "browser/page_scripts.hpp"

#include <gtest/gtest.h>

namespace vorn::browser {
namespace {

// Whatever the values hold, they stay values: the functions' text never changes with them.
TEST(PageFunctions, TakeTheirValuesAsArguments)
{
    // Holds quotes, a closing script tag, a newline and U+2028 in UTF-8, which could end a literal
    // or a script if pasted into source.
    char const* hostile = "x');window.hit=1;('\\\"</script>\n\xe2\x80\xa8";
    EXPECT_EQ(create_tab_arguments(hostile), (nlohmann::json { { "url", hostile } }));
    EXPECT_EQ(login_form_arguments("https://forum.example/plugin.php?id=a:b", "42", hostile),
        (nlohmann::json { { "action", "https://forum.example/plugin.php?id=a:b" }, { "uid", "42" }, { "auth", hostile } }));
    for (auto body : { CREATE_TAB_FUNCTION, LOGIN_FORM_FUNCTION }) {
        EXPECT_EQ(body.find("@"), std::string_view::npos);
        EXPECT_FALSE(body.empty());
    }
    EXPECT_NE(CREATE_TAB_FUNCTION.find("window.__tamelTabs.createTab(url, true)"), std::string_view::npos);
    EXPECT_NE(LOGIN_FORM_FUNCTION.find("form.submit();"), std::string_view::npos);
}

}
}
