#include "accounts/file_text.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::accounts {

namespace {

tl::unexpected<Error> os_error(int error)
{
    return make_error(ErrorCode::Io, std::strerror(error));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(FileDescriptor const&) = delete;
    FileDescriptor& operator=(FileDescriptor const&) = delete;

    [[nodiscard]] int get() const { return m_fd; }
    // Closing can report a write that failed late, so callers that wrote check it.
    [[nodiscard]] int close()
    {
        int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

Result<void> write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}

Result<std::string> read_whole_file(std::filesystem::path const& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return os_error(errno);
    std::string bytes;
    char buffer[8192];
    for (;;) {
        auto got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

Result<void> write_whole_file(std::filesystem::path const& path, std::string_view bytes)
{
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return os_error(errno);
    if (auto written = write_all(fd.get(), bytes); !written)
        return written;
    if (fd.close() != 0)
        return os_error(errno);
    return {};
}

Result<void> replace_file_privately(std::filesystem::path const& path, std::string_view bytes)
{
    std::string temporary = path.string() + ".XXXXXX";
    // mkstemp creates the file with mode 0600.
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return os_error(errno);
    auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        return os_error(error);
    };
    if (auto written = write_all(fd.get(), bytes); !written) {
        ::unlink(temporary.c_str());
        return written;
    }
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.close() != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    // The rename itself lasts only once the folder is flushed; a failure here loses nothing already written.
    FileDescriptor folder(::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return {};
}

Result<void> create_private_directories(std::filesystem::path const& path)
{
    std::filesystem::path prefix;
    for (auto const& part : path) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), 0700) == 0)
            continue;
        int error = errno;
        struct stat info {};
        if (::stat(prefix.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            return os_error(ENOTDIR);
        }
        return os_error(error);
    }
    return {};
}

}
