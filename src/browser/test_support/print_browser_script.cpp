// Prints one of the windows' page scripts for the DOM tests:
//   print_browser_script tab-manager FORUM_URL
//   print_browser_script login-form     (a function body taking action, uid, auth)
//   print_browser_script create-tab     (a function body taking url)
#include "browser/page_scripts.hpp"
#include "browser/tab_manager_script.hpp"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    std::string_view kind = argc > 1 ? argv[1] : "";
    std::string script;
    if (kind == "tab-manager" && argc == 3)
        script = vorn::browser::build_tab_manager_script(argv[2]);
    else if (kind == "login-form" && argc == 2)
        script = vorn::browser::LOGIN_FORM_FUNCTION;
    else if (kind == "create-tab" && argc == 2)
        script = vorn::browser::CREATE_TAB_FUNCTION;
    else {
        std::fputs("usage: print_browser_script tab-manager URL | login-form | create-tab\n", stderr);
        return 2;
    }
    std::fwrite(script.data(), 1, script.size(), stdout);
    return 0;
}
