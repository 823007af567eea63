/*
 * Chains three steps, resolve, create and join; a failure of either of the first two keeps its
 * error code and puts the failed step before the message.
 */
#include "accounts/credentials_file.hpp"

#include "accounts/file_text.hpp"

namespace vorn::accounts {

Result<std::filesystem::path> credentials_file_path(AppDataDirResolver const& app_data_dir)
{
    auto folder = app_data_dir();
    if (!folder)
        return make_error(folder.error().code, "Failed to get app data dir: " + folder.error().message);
    if (auto created = create_private_directories(*folder); !created)
        return make_error(created.error().code, "Failed to create app data dir: " + created.error().message);
    return *folder / CREDENTIALS_FILE_NAME;
}

}
