#pragma once

// The favourites export's file write: a JSON file at a path the user chose in the save dialog.
//
//   auto written = write_text_file("/home/u/tamel_favorites_2024-05-01.json", text, user_chosen_paths());
//   if (!written) answer(make_error(written.error().message));   // the text the page shows

#include "common/error.hpp"
#include "files/chosen_paths.hpp"

#include <string_view>

namespace vorn::files {

inline constexpr std::string_view ONLY_JSON_FILES = "Only .json files are allowed";
inline constexpr std::string_view WRITE_FAILED_PREFIX = "Failed to write file: ";

// True when the last path component ends in ".json" in any case; a name that is only ".json"
// (its one dot first) has no extension.
[[nodiscard]] bool has_json_extension(std::string_view path);

// Writes `contents` to the file `path` names: through symbolic links (a dangling one gets its
// target), into every name of a file with several, never over a file the user may not write. Creates
// no folder. Fails with the page's texts: "Only .json files are allowed", or "Failed to write file: "
// and the cause.
[[nodiscard]] Result<void> write_text_file(std::string_view path, std::string_view contents, ChosenPaths const& allowed);

}
