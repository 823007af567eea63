#pragma once

#include "common/error.hpp"

#include <string>

namespace vorn {

// Hands the address to the desktop's default handler for its scheme; blocks while GIO launches it.
// The address goes to the handler as one argument, never through a shell, and the launched program
// runs with the user's own umask, not the program's private one, and without the program's own
// environment variables (own_environment.hpp). An address with a NUL in it is refused.
//
//   if (auto opened = launch_default_for_uri("steam://connect/127.0.0.1:27015"); !opened)
//       log(opened.error().message);
[[nodiscard]] Result<void> launch_default_for_uri(std::string const& uri);

}
