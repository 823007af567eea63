#include "common/atomic_file.hpp"

#include "common/random.hpp"
#include "common/unique_fd.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

std::string errno_text(int error)
{
    std::array<char, 256> buffer {};
    // GNU strerror_r may answer a static text instead of filling the buffer.
    return ::strerror_r(error, buffer.data(), buffer.size());
}

tl::unexpected<Error> io_error(int error) { return make_error(ErrorCode::Io, errno_text(error)); }

namespace {

tl::unexpected<Error> no_temporary(int error) { return make_error(ErrorCode::NotAllowed, errno_text(error)); }

constexpr std::string_view TEMPORARY_PREFIX = ".vorn-";
constexpr std::string_view TEMPORARY_SUFFIX = ".tmp";
constexpr std::size_t TEMPORARY_RANDOM_BYTES = 8;
constexpr std::string_view HEX = "0123456789abcdef";

// Short and fixed in length, so a target name near the length limit still leaves room for it.
Result<std::filesystem::path> temporary_name_beside(std::filesystem::path const& target)
{
    std::array<std::uint8_t, TEMPORARY_RANDOM_BYTES> bytes {};
    if (auto filled = fill_random(bytes); !filled)
        return tl::unexpected(filled.error());
    std::string name(TEMPORARY_PREFIX);
    for (auto byte : bytes) {
        name += HEX[byte >> 4];
        name += HEX[byte & 0xF];
    }
    name += TEMPORARY_SUFFIX;
    return target.parent_path() / name;
}

// Makes the rename itself survive a crash; a folder that cannot be synced loses nothing now.
void sync_folder(std::filesystem::path const& folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        (void)::fsync(fd.get());
}

Result<void> fill_and_rename(UniqueFd fd, std::filesystem::path const& temporary, std::filesystem::path const& target,
    std::string_view bytes, FileMode mode)
{
    if (mode.rule == ModeRule::Exact && ::fchmod(fd.get(), mode.bits) != 0)
        return io_error(errno);
    if (auto written = write_all_bytes(fd.get(), bytes); !written)
        return written;
    if (::fsync(fd.get()) != 0)
        return io_error(errno);
    // Renamed while still open and locked, so the start-up sweep never takes a file being written;
    // after fsync a local close has nothing left to report.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return io_error(errno);
    return {};
}

}

bool is_atomic_temporary_name(std::string_view name)
{
    if (name.size() != TEMPORARY_PREFIX.size() + 2 * TEMPORARY_RANDOM_BYTES + TEMPORARY_SUFFIX.size()
        || !name.starts_with(TEMPORARY_PREFIX) || !name.ends_with(TEMPORARY_SUFFIX))
        return false;
    auto random = name.substr(TEMPORARY_PREFIX.size(), 2 * TEMPORARY_RANDOM_BYTES);
    return random.find_first_not_of(HEX) == std::string_view::npos;
}

Result<void> write_all_bytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return io_error(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<void> write_file_atomically(std::filesystem::path const& target, std::string_view bytes, FileMode mode)
{
    UniqueFd fd;
    std::filesystem::path temporary;
    // A clash with a leftover name is next to impossible; a few fresh names settle it.
    for (int attempt = 0; attempt < 4 && !fd; ++attempt) {
        auto name = temporary_name_beside(target);
        if (!name)
            return tl::unexpected(name.error());
        temporary = std::move(*name);
        int raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode.bits);
        int error = errno;
        fd = UniqueFd(raw);
        if (!fd && error != EEXIST)
            return no_temporary(error);
    }
    if (!fd)
        return no_temporary(EEXIST);
    // Held until the rename: a locked temporary belongs to a write in progress, maybe of another process.
    (void)::flock(fd.get(), LOCK_EX);

    auto done = fill_and_rename(std::move(fd), temporary, target, bytes, mode);
    if (!done) {
        (void)::unlink(temporary.c_str());
        return done;
    }
    sync_folder(target.parent_path());
    return {};
}

Result<void> fits_file_limit(std::string_view bytes, std::size_t max_bytes)
{
    if (bytes.size() > max_bytes)
        return make_error(ErrorCode::Io, std::string(TOO_LARGE));
    return {};
}

Result<std::string> read_whole_file(std::filesystem::path const& path, std::size_t max_bytes)
{
    // O_NONBLOCK: a FIFO in the file's place would hold the thread in open until someone writes.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return io_error(errno);
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return io_error(errno);
    if (S_ISDIR(info.st_mode))
        return io_error(EISDIR);
    if (!S_ISREG(info.st_mode))
        return make_error(ErrorCode::Io, std::string(NOT_A_REGULAR_FILE));
    auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > max_bytes)
        return make_error(ErrorCode::Io, std::string(TOO_LARGE));
    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return io_error(errno);
    std::string content;
    content.reserve(static_cast<std::size_t>(size));
    std::array<char, 64 * 1024> buffer {};
    for (;;) {
        // The size at open need not hold: the file may grow meanwhile, or report none (/proc).
        // One byte past the limit tells, so no more is ever read.
        std::size_t room = max_bytes - content.size();
        auto got = ::read(fd.get(), buffer.data(), room == 0 ? 1 : std::min(buffer.size(), room));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return io_error(errno);
        }
        if (got == 0)
            return content;
        if (room == 0)
            return make_error(ErrorCode::Io, std::string(TOO_LARGE));
        content.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

}
