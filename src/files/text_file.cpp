#include "files/text_file.hpp"

#include "common/atomic_file.hpp"
#include "common/unique_fd.hpp"
#include "common/user_umask.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::files {

namespace {

namespace fs = std::filesystem;

// A new export gets the usual mode of a user's file: the user's umask trims it, to 0644 under 022.
constexpr mode_t NEW_EXPORT_MODE = 0666;
// As many links as the kernel follows in one path.
constexpr int MAX_LINKS = 40;

bool ascii_iequals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

tl::unexpected<Error> write_failed(std::string const& cause)
{
    return make_error(ErrorCode::Io, std::string(WRITE_FAILED_PREFIX) + cause);
}

// The export is the user's, so the process's own private mask does not apply to it; the bits are
// set on the open file, since the mask is the whole process's and other threads create files meanwhile.
FileMode new_export_mode()
{
    if (auto mask = user_umask())
        return { static_cast<mode_t>(NEW_EXPORT_MODE & ~*mask), ModeRule::Exact };
    return { NEW_EXPORT_MODE, ModeRule::UmaskApplies };
}

bool is_link(std::string const& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool is_same_file(struct stat const& file, fs::path const& path)
{
    struct stat named { };
    return ::stat(path.c_str(), &named) == 0 && named.st_dev == file.st_dev && named.st_ino == file.st_ino;
}

// The name the chain of links at `path` ends in, there or not; the folders on the way stay the kernel's.
std::optional<fs::path> last_name(fs::path path)
{
    for (int hop = 0; hop <= MAX_LINKS; ++hop) {
        std::error_code error;
        auto target = fs::read_symlink(path, error);
        if (error)
            return error.value() == EINVAL || error.value() == ENOENT ? std::optional(path) : std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

// A replacement is a new file: the user's, in the user's group or the folder's where the folder hands
// its group down. Only a file that has both already changes no hands when it is replaced.
bool replacement_keeps_owner(struct stat const& file, fs::path const& folder)
{
    struct stat parent { };
    if (file.st_uid != ::geteuid() || ::stat(folder.c_str(), &parent) != 0)
        return false;
    return file.st_gid == ((parent.st_mode & S_ISGID) != 0 ? parent.st_gid : ::getegid());
}

// Opening with O_CREAT follows a dangling link and makes its target, with the kernel's rules for
// links in shared folders.
Result<UniqueFd> create_link_target(std::string const& path, int flags)
{
    auto mode = new_export_mode();
    UniqueFd fd(::open(path.c_str(), flags | O_CREAT, mode.bits));
    if (!fd)
        return io_error(errno);
    if (mode.rule == ModeRule::Exact && ::fchmod(fd.get(), mode.bits) != 0)
        return io_error(errno);
    return fd;
}

// Every name of the file sees the new text. A failure part-way leaves the file cut short.
Result<void> write_in_place(UniqueFd fd, struct stat const& info, std::string_view contents)
{
    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return io_error(errno);
    bool regular = S_ISREG(info.st_mode);
    if (regular && ::ftruncate(fd.get(), 0) != 0)
        return io_error(errno);
    if (auto written = write_all_bytes(fd.get(), contents); !written)
        return written;
    if (regular && ::fsync(fd.get()) != 0)
        return io_error(errno);
    if (int error = fd.close(); error != 0)
        return io_error(error);
    return {};
}

// A file with one name, whose replacement would have its owner, is replaced by a private temporary
// with its mode, renamed over it, so a failed write loses nothing; others, and those beside which no
// temporary can be made, are written in place.
Result<void> write_opened_file(UniqueFd fd, struct stat const& info, std::string const& path, std::string_view contents)
{
    if (S_ISREG(info.st_mode) && info.st_nlink == 1) {
        auto name = last_name(path);
        if (name && is_same_file(info, *name) && replacement_keeps_owner(info, name->parent_path())) {
            auto replaced = write_file_atomically(*name, contents, { static_cast<mode_t>(info.st_mode & 07777), ModeRule::Exact });
            if (replaced || replaced.error().code != ErrorCode::NotAllowed)
                return replaced;
        }
    }
    return write_in_place(std::move(fd), info, contents);
}

// Writes the file `path` names, found as opening it for writing finds it: through links, and only
// where the user may write.
Result<void> write_named_file(std::string const& path, std::string_view contents)
{
    // O_NONBLOCK: a FIFO without a reader fails rather than holding the worker.
    constexpr int FLAGS = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    UniqueFd fd(::open(path.c_str(), FLAGS));
    bool created = false;
    if (!fd) {
        int error = errno;
        if (error != ENOENT)
            return io_error(error);
        if (!is_link(path))
            return write_file_atomically(path, contents, new_export_mode());
        auto made = create_link_target(path, FLAGS);
        if (!made)
            return tl::unexpected(made.error());
        fd = std::move(*made);
        created = true;
    }
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return io_error(errno);
    auto written = write_opened_file(std::move(fd), info, path, contents);
    // A target made for this write goes again when the write fails.
    if (!written && created)
        if (auto name = last_name(path); name && is_same_file(info, *name))
            (void)::unlink(name->c_str());
    return written;
}

}

bool has_json_extension(std::string_view path)
{
    auto slash = path.rfind('/');
    auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name == "..")
        return false;
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    return ascii_iequals(name.substr(dot + 1), "json");
}

Result<void> write_text_file(std::string_view path, std::string_view contents, ChosenPaths const& allowed)
{
    if (!has_json_extension(path))
        return make_error(ErrorCode::InvalidArgument, std::string(ONLY_JSON_FILES));
    if (path.find('\0') != std::string_view::npos)
        return write_failed("the path contains a NUL byte");
    if (!path.starts_with('/'))
        return write_failed("the path is not absolute");
    if (!allowed.contains(path))
        return write_failed("the path was not chosen in the save dialog");

    auto written = write_named_file(std::string(path), contents);
    if (!written)
        return write_failed(written.error().message);
    return {};
}

}
