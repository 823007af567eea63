#pragma once

// The program's command surface: the subsystems' entries in one table, the services they use,
// and the dispatcher the shell is given as its one command handler.
//
//   auto dispatcher = std::make_shared<CommandDispatcher const>(make_program_dispatcher());
//   builder.set_command_handler([dispatcher](PageCall call) { return dispatcher->dispatch_command(std::move(call)); });

#include "app/dispatcher.hpp"
#include "commands/command.hpp"

#include <span>

namespace vorn::app {

// Every command the page may call, sorted by name length.
[[nodiscard]] std::span<commands::CommandEntry const> program_commands();

[[nodiscard]] commands::CommandServices program_command_services();

// Over the program's table and services, on the shared task runtime.
[[nodiscard]] CommandDispatcher make_program_dispatcher();

}
