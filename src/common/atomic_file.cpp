#include "common/atomic_file.hpp"

#include "common/random.hpp"
#include "common/unique_fd.hpp"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

std::string errno_text(int error)
{
    std::array<char, 256> buffer {};
    // GNU strerror_r may answer a static text instead of filling the buffer.
    return ::strerror_r(error, buffer.data(), buffer.size());
}

namespace {

tl::unexpected<Error> io_error(int error) { return make_error(ErrorCode::Io, errno_text(error)); }

// Short and fixed in length, so a target name near the length limit still leaves room for it.
Result<std::filesystem::path> temporary_name_beside(std::filesystem::path const& target)
{
    std::array<std::uint8_t, 8> bytes {};
    if (auto filled = fill_random(bytes); !filled)
        return tl::unexpected(filled.error());
    static constexpr char HEX[] = "0123456789abcdef";
    std::string name = ".vorn-";
    for (auto byte : bytes) {
        name += HEX[byte >> 4];
        name += HEX[byte & 0xF];
    }
    name += ".tmp";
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
    if (int error = fd.close(); error != 0)
        return io_error(error);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return io_error(errno);
    return {};
}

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
            return io_error(error);
    }
    if (!fd)
        return io_error(EEXIST);

    auto done = fill_and_rename(std::move(fd), temporary, target, bytes, mode);
    if (!done) {
        (void)::unlink(temporary.c_str());
        return done;
    }
    sync_folder(target.parent_path());
    return {};
}

Result<std::string> read_whole_file(std::filesystem::path const& path)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return io_error(errno);
    std::string content;
    std::array<char, 64 * 1024> buffer {};
    for (;;) {
        auto got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return io_error(errno);
        }
        if (got == 0)
            return content;
        content.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

}
