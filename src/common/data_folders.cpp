#include "common/data_folders.hpp"

#include "common/private_tree.hpp"
#include "common/stale_temporaries.hpp"

#include <cstdio>

namespace vorn {

void secure_data_folders(std::filesystem::path const& app_data_dir, std::filesystem::path const& webview_data_dir)
{
    if (auto tightened = tighten_private_tree(app_data_dir); !tightened)
        std::fprintf(stderr, "data folder: %s\n", tightened.error().message.c_str());
    // The folders the atomic writer saves into: the data files and the cookie jar.
    remove_stale_temporaries(app_data_dir);
    remove_stale_temporaries(webview_data_dir);
}

}
