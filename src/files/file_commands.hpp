#pragma once

// The file commands: the favourites export's write and the monitor's data file. Each runs on the
// runtime's blocking pool.
//
//   auto result = load_monitor_data_command({}, context);   // the file's text, "" when there is none

#include "commands/command.hpp"
#include "files/text_file.hpp"

#include <array>
#include <string>

namespace vorn::files {

struct WriteTextFileArgs {
    std::string path;
    std::string contents;
    static constexpr auto keys()
    {
        return std::array { commands::Key<WriteTextFileArgs> { "path", &WriteTextFileArgs::path },
            commands::Key<WriteTextFileArgs> { "contents", &WriteTextFileArgs::contents } };
    }
};

struct SaveMonitorDataArgs {
    std::string data;
    static constexpr auto keys() { return std::array { commands::Key<SaveMonitorDataArgs> { "data", &SaveMonitorDataArgs::data } }; }
};

// Writes only paths in the services' chosen paths.
[[nodiscard]] shell::CommandResult write_text_file_command(WriteTextFileArgs const& args, commands::CommandContext& context);
[[nodiscard]] shell::CommandResult load_monitor_data_command(commands::NoArguments const& args, commands::CommandContext& context);
[[nodiscard]] shell::CommandResult save_monitor_data_command(SaveMonitorDataArgs const& args, commands::CommandContext& context);

inline constexpr std::array FILE_COMMANDS {
    commands::pool_command<write_text_file_command>("write_text_file", { WRITE_FAILED_PREFIX, "Failed to write file: unknown error" }),
    commands::pool_command<load_monitor_data_command>(
        "load_monitor_data", { "Failed to read monitor data: ", "Failed to read monitor data: unknown error" }),
    commands::pool_command<save_monitor_data_command>(
        "save_monitor_data", { "Failed to save monitor data: ", "Failed to save monitor data: unknown error" }),
};

}
