#pragma once

// Page functions of the forum and browser windows. Each is the body of a function whose
// arguments arrive as its local variables (WindowOps::call_function), so the values they carry
// never become script text.
//
//   windows.call_function("forum", std::string(LOGIN_FORM_FUNCTION), login_form_arguments(action, uid, auth));

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vorn::browser {

// Adds a tab for `url` where the page runs the tab manager: { url }.
extern std::string_view const CREATE_TAB_FUNCTION;
[[nodiscard]] nlohmann::json create_tab_arguments(std::string_view url);

// A hidden form with `uid` and `auth` posted to `action` from the window's current page: { action, uid, auth }.
extern std::string_view const LOGIN_FORM_FUNCTION;
[[nodiscard]] nlohmann::json login_form_arguments(std::string_view action, std::string_view uid, std::string_view auth);

}
