#pragma once

// One command of the program, as data: its name, where it runs, the text a failure starts with,
// and a typed function. The dispatcher parses the arguments, moves to the command's thread, runs
// the function, catches what it throws and answers the call once; the function only does the work.
//
//   struct SaveMonitorDataArgs {
//       std::string data;
//       static constexpr auto keys() { return std::array { Key<SaveMonitorDataArgs> { "data", &SaveMonitorDataArgs::data } }; }
//   };
//   shell::CommandResult save_monitor_data_command(SaveMonitorDataArgs const& args, CommandContext& context);
//
//   inline constexpr std::array FILE_COMMANDS {
//       pool_command<save_monitor_data_command>("save_monitor_data", { "Failed to save monitor data: ", ... }),
//   };

#include "commands/arguments.hpp"
#include "common/error.hpp"
#include "shell/app_handle.hpp"
#include "shell/page_call.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

namespace vorn::accounts {
struct CredentialEnvironment;
}
namespace vorn::browser {
class BrowserConfig;
}
namespace vorn::files {
class ChosenPaths;
}

namespace vorn::commands {

// What the program hands every command, built once per run and only read afterwards.
struct CommandServices {
    // The per-user application-data folder, looked up at each call.
    std::function<Result<std::filesystem::path>()> app_data_dir;
    // Never null in the program: the paths the save dialog answered.
    files::ChosenPaths const* chosen_paths { nullptr };
    std::shared_ptr<accounts::CredentialEnvironment const> credentials;
    std::shared_ptr<browser::BrowserConfig const> browser;
};

// One call's view of the program, off the event-loop thread.
struct CommandContext {
    CommandServices const& services;
    // Null only where no shell runs (unit tests).
    std::shared_ptr<shell::AppHandle> app;
};

// The same on the event-loop thread, where the windows are.
struct WindowContext : CommandContext {
    shell::WindowOps& windows;
};

enum class RunsOn {
    // A worker of the task runtime: short work that never waits.
    Worker,
    // The runtime's pool of blocking threads: files and sockets.
    BlockingPool,
    // The event-loop thread, through the application handle: window work.
    MainThread,
};

// The rejection text when the function throws: the prefix and the exception's text, or the
// fixed text when it carries none.
struct FailureText {
    std::string_view prefix;
    std::string_view without_cause;
};

inline constexpr FailureText WINDOW_FAILURE { "", "the window request failed" };

// A call whose arguments are parsed, waiting to run on the command's thread.
using BoundCommand = std::function<shell::CommandResult(CommandContext&)>;

struct CommandEntry {
    std::string_view name;
    RunsOn runs_on;
    FailureText failure;
    // Runs on a worker: parses the call's arguments for the command's function.
    Result<BoundCommand> (*bind)(std::string_view name, shell::CallArguments const& args);
};

template<class Fn>
struct CommandSignature;

template<class Args, class Context>
struct CommandSignature<shell::CommandResult (*)(Args const&, Context&)> {
    using Arguments = Args;
    using ContextType = Context;
};

template<auto Fn>
[[nodiscard]] Result<BoundCommand> bind_command(std::string_view name, shell::CallArguments const& args)
{
    using Signature = CommandSignature<decltype(Fn)>;
    return parse_arguments<typename Signature::Arguments>(name, args).transform([](auto parsed) -> BoundCommand {
        return [parsed = std::move(parsed)](CommandContext& context) {
            // The dispatcher hands a window command the WindowContext its entry asked for.
            return Fn(parsed, static_cast<typename Signature::ContextType&>(context));
        };
    });
}

template<auto Fn>
constexpr CommandEntry worker_command(std::string_view name, FailureText failure)
{
    static_assert(std::is_same_v<typename CommandSignature<decltype(Fn)>::ContextType, CommandContext>);
    return { name, RunsOn::Worker, failure, &bind_command<Fn> };
}

template<auto Fn>
constexpr CommandEntry pool_command(std::string_view name, FailureText failure)
{
    static_assert(std::is_same_v<typename CommandSignature<decltype(Fn)>::ContextType, CommandContext>);
    return { name, RunsOn::BlockingPool, failure, &bind_command<Fn> };
}

template<auto Fn>
constexpr CommandEntry window_command(std::string_view name)
{
    static_assert(std::is_same_v<typename CommandSignature<decltype(Fn)>::ContextType, WindowContext>);
    return { name, RunsOn::MainThread, WINDOW_FAILURE, &bind_command<Fn> };
}

// A step without a value answers null.
[[nodiscard]] shell::CommandResult null_or_error(Result<void> const& done);

}
