#include "browser/page_scripts.hpp"

#include <gtest/gtest.h>

namespace vorn::browser {
namespace {

TEST(EscapeJsString, EscapesItsSevenCharactersInOrder)
{
    struct Case {
        char const* text;
        char const* escaped;
    };
    constexpr Case CASES[] = {
        { "", "" },
        { "plain", "plain" },
        { "\\", "\\\\" },
        { "\\'", "\\\\\\'" }, // three reverse soliduses and the quote, not four
        { "'", "\\'" },
        { "\"", "\\\"" },
        { "a\nb\rc", "a\\nb\\rc" },
        { "</script>", "\\x3c/script\\x3e" },
        { "\t tab", "\t tab" },
        { "\xe5\xb0\x8f\xe6\x98\x8e", "\xe5\xb0\x8f\xe6\x98\x8e" },
        { "\xe2\x80\xa8\xe2\x80\xa9", "\xe2\x80\xa8\xe2\x80\xa9" },
        { "'); alert(1); ('", "\\'); alert(1); (\\'" },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(escape_js_string(c.text), c.escaped);
    }
}

TEST(CreateTabScript, EscapesReverseSolidusThenQuote)
{
    struct Case {
        char const* url;
        char const* script;
    };
    constexpr Case CASES[] = {
        { "https://forum.example/t/1", "if(window.__tamelTabs) window.__tamelTabs.createTab('https://forum.example/t/1', true);" },
        { "https://x.example/?q='a'", "if(window.__tamelTabs) window.__tamelTabs.createTab('https://x.example/?q=\\'a\\'', true);" },
        { "https://x.example/\\'", "if(window.__tamelTabs) window.__tamelTabs.createTab('https://x.example/\\\\\\'', true);" },
        { "https://x.example/\"<>", "if(window.__tamelTabs) window.__tamelTabs.createTab('https://x.example/\"<>', true);" },
        // Never in a serialization, but still kept inside the literal.
        { "a\nb\r\xe2\x80\xa8\xe2\x80\xa9", "if(window.__tamelTabs) window.__tamelTabs.createTab('a\\x0ab\\x0d\\u2028\\u2029', true);" },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(build_create_tab_script(c.url), c.script);
    }
}

TEST(LoginFormScript, FillsEachSlotWithItsEscapedValue)
{
    auto script = build_login_form_script("https://forum.example/plugin.php?id=a:b", "42", "x'y");
    EXPECT_NE(script.find("form.action = 'https://forum.example/plugin.php?id=a:b';"), std::string::npos);
    EXPECT_NE(script.find("uid.value = '42';"), std::string::npos);
    EXPECT_NE(script.find("auth.value = 'x\\'y';"), std::string::npos);
    EXPECT_NE(script.find("form.submit();"), std::string::npos);
    EXPECT_TRUE(script.starts_with("(function () {"));
}

TEST(LoginFormScript, ValuesLookingLikeTheTemplateStayValues)
{
    // A value that repeats the script's own text is not taken for more script.
    auto script = build_login_form_script("a", "';\n  uid.value = '", "auth.value = '");
    EXPECT_NE(script.find("uid.value = '\\';\\n  uid.value = \\'';"), std::string::npos);
    EXPECT_NE(script.find("auth.value = 'auth.value = \\'';"), std::string::npos);
}

}
}
