#pragma once

#include <optional>
#include <sys/types.h>

namespace vorn {

// Makes what this process and its WebKit processes create private to the user, and remembers the
// mask the user started it with so that programs it launches for the user get that mask back.
// Call once, before any thread or child process starts:
//
//   restrict_umask();
//   ...
//   launch_default_for_uri(...); // the child gets ::umask(*user_umask()) back
void restrict_umask();

// The mask the process had before restrict_umask(); none when it was never called, and then
// launched programs simply inherit the current one.
[[nodiscard]] std::optional<mode_t> user_umask();

// For a forked child before it execs (async-signal-safe): sets the user's mask, when one is known.
void restore_user_umask();

}
