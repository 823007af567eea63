#pragma once

#include <sys/types.h>

namespace vorn {

// Makes what this process and its WebKit processes create private to the user, and remembers the
// mask the user started it with so that programs it launches for the user get that mask back.
// Call once, before any thread or child process starts:
//
//   restrict_umask();
//   ...
//   launch_with_user_umask(...); // child calls ::umask(user_umask())
void restrict_umask();

// The mask the process had before restrict_umask(), or the current one when it was never called.
[[nodiscard]] mode_t user_umask();

}
