#include "files/file_commands.hpp"

#include "files/monitor_data.hpp"

namespace vorn::files {

shell::CommandResult write_text_file_command(WriteTextFileArgs const& args, commands::CommandContext& context)
{
    return commands::null_or_error(write_text_file(args.path, args.contents, *context.services.chosen_paths));
}

shell::CommandResult load_monitor_data_command(commands::NoArguments const&, commands::CommandContext& context)
{
    return load_monitor_data(context.services.app_data_dir).transform([](std::string text) { return nlohmann::ordered_json(std::move(text)); });
}

shell::CommandResult save_monitor_data_command(SaveMonitorDataArgs const& args, commands::CommandContext& context)
{
    return commands::null_or_error(save_monitor_data(args.data, context.services.app_data_dir));
}

}
