#pragma once

#include "common/error.hpp"

#include <string>
#include <vector>

namespace vorn {

// Starts `executable` with `argv` (its first element is the new program's argv[0]; it may be empty)
// and this process's environment less the program's own variables (own_environment.hpp), and does
// not wait for it; the new process is not this one's child to reap. It runs with the user's own
// umask, not the program's private one, and inherits no descriptor but the standard three.
//
//   if (auto started = spawn_detached("/proc/self/exe", arguments); !started)
//       log(started.error().message);
[[nodiscard]] Result<void> spawn_detached(std::string const& executable, std::vector<std::string> const& argv);

}
