#pragma once

// The monitor's copy of its rule list, "monitor_data.json" in the app data folder. The content is
// the page's text; nothing here looks into it.
//
//   auto dir = [] { return resolve_app_data_dir(APP_IDENTIFIER, process_environment()); };
//   auto text = load_monitor_data(dir);   // "" when there is no file yet

#include "common/error.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vorn::files {

inline constexpr std::string_view MONITOR_DATA_FILE_NAME = "monitor_data.json";

using DirLookup = std::function<Result<std::filesystem::path>()>;

// The file's text, or "" when it does not exist. Never creates the folder.
[[nodiscard]] Result<std::string> load_monitor_data(DirLookup const& app_data_dir);

// Creates the folder with its parents, then replaces the file whole, readable by the user alone.
[[nodiscard]] Result<void> save_monitor_data(std::string_view data, DirLookup const& app_data_dir);

}
