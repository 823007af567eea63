#pragma once

#include <string>
#include <vector>

namespace vorn {

// Variables the program sets in its own environment for its own libraries (WebKit starts each web
// process with the environment of that moment), which programs it launches for the user, and the
// program itself when it restarts, must not inherit. A value the user set is not the program's:
// call this only for a variable the user left unset, so that the user's own value passes on.
//
//   if (!g_getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING"))
//       set_own_variable("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1");
//   for (auto const& name : own_variables()) envp = g_environ_unsetenv(envp, name.c_str());
void set_own_variable(std::string const& name, std::string const& value);

// The names set_own_variable set so far.
[[nodiscard]] std::vector<std::string> own_variables();

}
