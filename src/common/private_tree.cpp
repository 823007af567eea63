/*
 * Walks a folder tree depth first and strips group and other permissions, reaching each entry by
 * name from its parent's open descriptor; full paths below the root serve only for messages. Files
 * are changed on the spot, while subfolders are opened and walked in turn. A failure does not end
 * the walk: the first one is remembered and becomes the answer at the end.
 */
#include "common/private_tree.hpp"

#include "common/atomic_file.hpp"
#include "common/unique_fd.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace vorn {

namespace {

// Far deeper than any profile; it bounds the descriptors one walk holds open.
constexpr int MAX_DEPTH = 32;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

class Walk {
public:
    void folder(int fd, std::filesystem::path const& path, int depth)
    {
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return note(path);
        // The folder is tightened before its entries are read. Only the user's own bits survive,
        // so 0755 becomes 0700 and 0550 becomes 0500.
        if ((info.st_mode & 077) != 0 && ::fchmod(fd, info.st_mode & 0700) != 0)
            note(path);
        if (depth >= MAX_DEPTH)
            return;
        // closedir also closes the descriptor the listing was made from, so the listing gets a
        // duplicate and `fd` stays with the caller.
        std::unique_ptr<DIR, DirCloser> listing(::fdopendir(::dup(fd)));
        if (!listing)
            return note(path);
        while (auto* entry = ::readdir(listing.get())) {
            std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            entry_in(fd, path / name, entry->d_name, depth);
        }
    }

    [[nodiscard]] Result<void> outcome() const
    {
        if (m_first_failure.empty())
            return {};
        return make_error(ErrorCode::Io, m_first_failure);
    }

private:
    void entry_in(int folder_fd, std::filesystem::path const& path, char const* name, int depth)
    {
        struct stat info {};
        if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return note(path);
        if (S_ISDIR(info.st_mode)) {
            // O_NOFOLLOW matters although the type was just checked: a folder replaced by a link
            // since then fails to open instead of leading the walk out of the tree.
            UniqueFd child(::openat(folder_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!child)
                return note(path);
            return folder(child.get(), path, depth + 1);
        }
        // No-follow: an entry swapped for a link in between fails instead of changing the link's target.
        if (S_ISREG(info.st_mode) && (info.st_mode & 077) != 0
            && ::fchmodat(folder_fd, name, info.st_mode & 0700, AT_SYMLINK_NOFOLLOW) != 0)
            note(path);
    }

    // Call it straight after the failing system call, because the reason is read from errno.
    void note(std::filesystem::path const& path)
    {
        if (m_first_failure.empty())
            m_first_failure = "cannot make " + path.string() + " private: " + errno_text(errno);
    }

    std::string m_first_failure;
};

}

Result<void> tighten_private_tree(std::filesystem::path const& root)
{
    UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return errno == ENOENT ? Result<void> {} : make_error(ErrorCode::Io, "cannot make " + root.string() + " private: " + errno_text(errno));
    Walk walk;
    walk.folder(fd.get(), root, 0);
    return walk.outcome();
}

}
