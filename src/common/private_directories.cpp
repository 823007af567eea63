/*
 * Builds a path from its first component down, making what is missing and accepting whatever
 * already is a folder.
 */
#include "common/private_directories.hpp"

#include "common/atomic_file.hpp"

#include <cerrno>
#include <sys/stat.h>

namespace vorn {

Result<void> create_private_directories(std::filesystem::path const& path)
{
    std::filesystem::path prefix;
    for (auto const& part : path) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), 0700) == 0)
            continue;
        // Saved before stat can overwrite errno: when nothing can be found at the prefix, the
        // caller gets mkdir's own reason.
        int error = errno;
        struct stat info { };
        if (::stat(prefix.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            return io_error(ENOTDIR);
        }
        return io_error(error);
    }
    return {};
}

}
