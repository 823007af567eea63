#include "app/dispatch_command.hpp"

#include "app/commands.hpp"
#include "app/dispatcher.hpp"
#include "runtime/task_runtime.hpp"

namespace vorn::app {

namespace {

Dispatcher const& program_dispatcher()
{
    // Built on first use, then only read: calls share no state through it.
    static Dispatcher const dispatcher(make_command_bodies(), [](Task task) { TaskRuntime::shared().spawn(std::move(task)); });
    return dispatcher;
}

}

bool dispatch_command(shell::PageCall call) { return program_dispatcher().dispatch(std::move(call)); }

bool dispatch_command_shim(shell::PageCall call) { return dispatch_command(std::move(call)); }

}
