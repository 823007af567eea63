// Prints one of the bridge's scripts, for the tests that run them in a DOM.
//   vorn_shell_bridge_script page <key> | relay | mark

#include "shell/bridge_script.hpp"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    std::string_view which = argc > 1 ? argv[1] : "";
    if (which == "page" && argc > 2)
        std::fputs(vorn::shell::build_bridge_script(argv[2]).c_str(), stdout);
    else if (which == "relay")
        std::fputs(vorn::shell::build_bridge_relay_script().c_str(), stdout);
    else if (which == "mark")
        std::fwrite(vorn::shell::BRIDGE_ANSWER_MARK.data(), 1, vorn::shell::BRIDGE_ANSWER_MARK.size(), stdout);
    else
        return 2;
    return 0;
}
