#include "browser/tab_manager_script.hpp"

#include "browser_page_sources.hpp"

#include <nlohmann/json.hpp>

namespace vorn::browser {

std::string build_tab_manager_script(std::string_view forum_url)
{
    // ASCII-only literals: no line terminator or markup can reach the script as text.
    auto literal = [](std::string_view text) {
        return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    };
    std::string script(TAB_MANAGER_SCRIPT);
    script += "(" + literal(forum_url) + ", " + literal(TAB_MANAGER_STYLE) + ");\n";
    return script;
}

}
