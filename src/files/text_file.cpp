#include "files/text_file.hpp"

#include "common/atomic_file.hpp"
#include "common/user_umask.hpp"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace vorn::files {

namespace {

// A new export gets the usual mode of a user's file: the user's umask trims it, to 0644 under 022.
constexpr mode_t NEW_EXPORT_MODE = 0666;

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

// Replacing a file keeps its permissions; anything else starts as a new file. The export is the
// user's, so the process's own private mask does not apply to it; the bits are set on the open file,
// since the mask is the whole process's and other threads create files meanwhile.
FileMode mode_for(std::string const& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return { static_cast<mode_t>(info.st_mode & 07777), ModeRule::Exact };
    if (auto mask = user_umask())
        return { static_cast<mode_t>(NEW_EXPORT_MODE & ~*mask), ModeRule::Exact };
    return { NEW_EXPORT_MODE, ModeRule::UmaskApplies };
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

    std::string target(path);
    struct stat info { };
    if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return write_failed(errno_text(EISDIR));
    auto written = write_file_atomically(target, contents, mode_for(target));
    if (!written)
        return write_failed(written.error().message);
    return {};
}

}
