#include "common/stale_temporaries.hpp"

#include "common/atomic_file.hpp"
#include "common/unique_fd.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>

namespace vorn {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// O_NOFOLLOW and the type check after opening: a link or a swapped-in file is never taken.
bool is_unlocked_regular_file(int folder_fd, char const* name)
{
    UniqueFd file(::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // A write in progress holds the lock until its rename.
    return ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

}

std::size_t remove_stale_temporaries(std::filesystem::path const& folder)
{
    UniqueFd folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder_fd)
        return 0;
    std::unique_ptr<DIR, DirCloser> listing(::fdopendir(::dup(folder_fd.get())));
    if (!listing)
        return 0;
    std::size_t removed = 0;
    while (auto* entry = ::readdir(listing.get())) {
        if (!is_atomic_temporary_name(entry->d_name) || !is_unlocked_regular_file(folder_fd.get(), entry->d_name))
            continue;
        if (::unlinkat(folder_fd.get(), entry->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}

}
