#pragma once

// The bodies of the file commands, in the dispatcher's form. Each moves its file work to the
// runtime's blocking pool and answers the call once.
//
//   bodies.set(CommandId::WriteTextFile, files::write_text_file_command());
//   bodies.set(CommandId::LoadMonitorData, files::load_monitor_data_command(app_data_dir));

#include "files/chosen_paths.hpp"
#include "files/monitor_data.hpp"
#include "shell/page_call.hpp"

#include <functional>
#include <string>
#include <vector>

namespace vorn::files {

using FileCommandBody = std::function<void(std::vector<std::string> args, shell::PageCall const& call)>;

// Arguments `path`, `contents`; writes only paths in `allowed`.
[[nodiscard]] FileCommandBody write_text_file_command(ChosenPaths const& allowed = user_chosen_paths());
[[nodiscard]] FileCommandBody load_monitor_data_command(DirLookup app_data_dir);
// Argument `data`.
[[nodiscard]] FileCommandBody save_monitor_data_command(DirLookup app_data_dir);

}
