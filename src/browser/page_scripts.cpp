/*
 * Pairs the page function bodies with builders for their arguments.
 */
#include "browser/page_scripts.hpp"

#include "browser_page_sources.hpp"

namespace vorn::browser {

std::string_view const CREATE_TAB_FUNCTION = CREATE_TAB_SCRIPT;
std::string_view const LOGIN_FORM_FUNCTION = LOGIN_FORM_SCRIPT;

// The inner braces form a key and value, so the result is an object; without them it would be a
// two-element array.
nlohmann::json create_tab_arguments(std::string_view url) { return { { "url", std::string(url) } }; }

nlohmann::json login_form_arguments(std::string_view action, std::string_view uid, std::string_view auth)
{
    return { { "action", std::string(action) }, { "uid", std::string(uid) }, { "auth", std::string(auth) } };
}

}
