#pragma once

// Scripts built from data for the forum and browser windows. Each value lands inside a
// single-quoted script literal, escaped so that it stays one literal whatever it holds.
//
//   build_create_tab_script("https://forum.example/t?a='1'");
//   // if(window.__tamelTabs) window.__tamelTabs.createTab('https://forum.example/t?a=\'1\'', true);
//   build_login_form_script("https://forum.example/login", "42", "a'b");

#include <string>
#include <string_view>

namespace vorn::browser {

// For the standard serialization of a URL: reverse solidus and single quote are escaped. Control
// characters and U+2028/U+2029, which no serialization holds, are escaped too, so any text stays
// one literal.
[[nodiscard]] std::string build_create_tab_script(std::string_view url);

// Reverse solidus, single and double quote, line feed, carriage return, "<" and ">".
[[nodiscard]] std::string escape_js_string(std::string_view text);

// A hidden form with `uid` and `auth` posted to `action` from the window's current page.
[[nodiscard]] std::string build_login_form_script(std::string_view action, std::string_view uid, std::string_view auth);

}
