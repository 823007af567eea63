#pragma once

// A crash during a save leaves the atomic writer's temporary file behind (up to a few MiB each).
//
//   remove_stale_temporaries(app_data_dir);   // at start, once per folder the writer uses

#include <filesystem>

namespace vorn {

// Removes the writer's temporaries directly in `folder` that no write holds locked. Only regular
// files with the writer's name pattern go; links, folders and other names stay. Answers how many went.
std::size_t remove_stale_temporaries(std::filesystem::path const& folder);

}
