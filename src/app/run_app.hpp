#pragma once

#include <string>
#include <vector>

namespace vorn::app {

// The program's entry: runs the application and answers the process's exit code.
[[nodiscard]] int program_entry(int argc, char** argv);

// Start-up, the event loop and the end of the run; never returns while the application lives.
[[nodiscard]] int run_app(std::vector<std::string> const& arguments);

}
