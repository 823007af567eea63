#pragma once

// Per-user folders named by the application identifier, XDG style:
//   app_data_dir     = $XDG_DATA_HOME/<id>  (else ~/.local/share/<id>)
//   webview_data_dir = app_data_dir/webview
// Resolution reads the environment through a lookup so tests can pass their own.

#include "common/error.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

[[nodiscard]] EnvLookup process_environment();

// Fails with "unknown path" when neither XDG_DATA_HOME nor a home folder is known.
[[nodiscard]] Result<std::filesystem::path> resolve_app_data_dir(std::string_view identifier, EnvLookup const& env);
[[nodiscard]] Result<std::filesystem::path> resolve_webview_data_dir(std::string_view identifier, EnvLookup const& env);

}
