#pragma once

// Selects one command of a table for a page call and runs it as a task of its own: it alone
// checks the caller, parses the arguments, moves to the command's thread, catches what the
// command throws and answers the call once.
//
//   CommandDispatcher dispatcher(PROGRAM_COMMANDS, services, runtime_spawner(), runtime_blocking_spawner());
//   builder.set_command_handler([&](PageCall call) { return dispatcher.dispatch_command(std::move(call)); });

#include "commands/command.hpp"
#include "runtime/task_runtime.hpp"
#include "shell/page_call.hpp"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vorn::app {

struct DispatcherState;

class CommandDispatcher {
public:
    using Spawner = std::function<void(Task)>;

    // `table` is sorted by name length (make_command_table) and outlives the dispatcher.
    CommandDispatcher(std::span<commands::CommandEntry const> table, commands::CommandServices services, Spawner spawn,
        Spawner spawn_blocking);

    // Runs on the event-loop thread and never blocks: true when it took the call (a task answers
    // it later), false when no command has the name (the shell then answers "Command <name> not found").
    [[nodiscard]] bool dispatch_command(shell::PageCall call) const;

private:
    std::span<commands::CommandEntry const> m_table;
    // Shared with the tasks, which may outlive the dispatcher.
    std::shared_ptr<DispatcherState const> m_state;
};

}
