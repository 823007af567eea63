#pragma once

// The program's one command handler, as the shell calls it.
//
//   builder.set_command_handler(dispatch_command_shim);

#include "shell/page_call.hpp"

namespace vorn::app {

// On the event-loop thread, never blocking: true when it started the call's task (which answers
// later), false when no command has the name (the shell then answers "Command <name> not found").
[[nodiscard]] bool dispatch_command(shell::PageCall call);

// The handler handed to the shell by value; forwards the call unchanged.
[[nodiscard]] bool dispatch_command_shim(shell::PageCall call);

}
