#pragma once

// Selects one of the program's commands for a page call and runs it as a task of its own.
//
//   Dispatcher dispatcher(bodies, [](Task t) { TaskRuntime::shared().spawn(std::move(t)); });
//   builder.set_command_handler([&](PageCall call) { return dispatcher.dispatch(std::move(call)); });

#include "app/command_table.hpp"
#include "runtime/task_runtime.hpp"
#include "shell/page_call.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vorn::app {

// A command's work: its string arguments in table order, the call (for the app handle), and the answer.
using CommandBody = std::function<void(std::vector<std::string> args, shell::PageCall const& call)>;

class CommandBodies {
public:
    // Every command starts as a clear rejection until its body is installed.
    CommandBodies();
    void set(CommandId id, CommandBody body);
    [[nodiscard]] CommandBody const& get(CommandId id) const;

private:
    std::array<CommandBody, COMMAND_COUNT> m_bodies;
};

class Dispatcher {
public:
    using Spawner = std::function<void(Task)>;
    Dispatcher(CommandBodies bodies, Spawner spawn);

    // Runs on the event-loop thread and never blocks: true when it took the call.
    [[nodiscard]] bool dispatch(shell::PageCall call) const;

private:
    std::shared_ptr<CommandBodies const> m_bodies;
    Spawner m_spawn;
};

[[nodiscard]] std::string not_allowed_text(std::string_view name);
[[nodiscard]] std::string not_found_text(std::string_view name);

}
