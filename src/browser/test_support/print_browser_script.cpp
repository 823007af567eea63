// Prints one of the windows' page scripts for the DOM tests:
//   print_browser_script tab-manager FORUM_URL
//   print_browser_script login-form ARGUMENTS   (ARGUMENTS: a JSON object of action, uid, auth)
//   print_browser_script create-tab ARGUMENTS   (ARGUMENTS: a JSON object of url)
// A page function prints as the web view gets it: {"parameter", "body", "arguments"}.
#include "browser/page_scripts.hpp"
#include "browser/tab_manager_script.hpp"
#include "shell/page_function.hpp"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    std::string_view kind = argc > 1 ? argv[1] : "";
    std::string script;
    if (kind == "tab-manager" && argc == 3) {
        script = vorn::browser::build_tab_manager_script(argv[2]);
    } else if ((kind == "login-form" || kind == "create-tab") && argc == 3) {
        auto body = kind == "login-form" ? vorn::browser::LOGIN_FORM_FUNCTION : vorn::browser::CREATE_TAB_FUNCTION;
        auto function = vorn::shell::page_function(body, nlohmann::json::parse(argv[2], nullptr, false));
        if (!function) {
            std::fprintf(stderr, "%s\n", function.error().message.c_str());
            return 1;
        }
        script = nlohmann::json { { "parameter", vorn::shell::PAGE_FUNCTION_PARAMETER }, { "body", function->body },
            { "arguments", function->arguments } }
                     .dump();
    } else {
        std::fputs("usage: print_browser_script tab-manager URL | login-form ARGUMENTS | create-tab ARGUMENTS\n", stderr);
        return 2;
    }
    std::fwrite(script.data(), 1, script.size(), stdout);
    return 0;
}
