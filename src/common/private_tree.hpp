#pragma once

// The data folder holds cookies, the site's bearer token and credentials: only the user may read it.
//
//   if (auto tightened = tighten_private_tree(app_data_dir); !tightened) log(tightened.error().message);

#include "common/error.hpp"

#include <filesystem>

namespace vorn {

// Takes group and other permissions off `root` and everything under it: folders become 0700,
// files 0600 (as far as the user had them). Links are neither followed nor changed; a missing
// root is no error. Goes on past an entry it cannot change and answers the first failure.
[[nodiscard]] Result<void> tighten_private_tree(std::filesystem::path const& root);

}
