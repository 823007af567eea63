#pragma once

// Start-up care of the per-user data folders, before any service or web view writes into them:
// a tree an older run left readable by others is tightened, and temporaries a crash left are removed.
//
//   secure_data_folders(app_data_dir, webview_data_dir);

#include <filesystem>

namespace vorn {

// Never fails start-up: what cannot be changed is reported on standard error.
void secure_data_folders(std::filesystem::path const& app_data_dir, std::filesystem::path const& webview_data_dir);

}
