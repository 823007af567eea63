#pragma once

// The monitor's copy of its rule list, "monitor_data.json" in the app data folder. The content is
// the page's text; nothing here looks into it.
//
//   auto dir = [] { return resolve_app_data_dir(APP_IDENTIFIER, process_environment()); };
//   auto text = load_monitor_data(dir);   // "" when there is no file yet

#include "common/error.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vorn::files {

inline constexpr std::string_view MONITOR_DATA_FILE_NAME = "monitor_data.json";
// The page keeps the same text in its local storage, which WebKit holds to 5 MB an origin, so no
// rule list comes near this. A save refuses more, so that whatever it writes loads again.
inline constexpr std::size_t MAX_MONITOR_DATA_BYTES = 64u << 20;

using DirLookup = std::function<Result<std::filesystem::path>()>;

// The file's text, or "" when it does not exist. Never creates the folder. A file over
// MAX_MONITOR_DATA_BYTES fails at once.
[[nodiscard]] Result<std::string> load_monitor_data(DirLookup const& app_data_dir);

// Creates the folder with its parents, then replaces the file whole, readable by the user alone.
// A text over MAX_MONITOR_DATA_BYTES, which no load would give back, is refused.
[[nodiscard]] Result<void> save_monitor_data(std::string_view data, DirLookup const& app_data_dir);

}
