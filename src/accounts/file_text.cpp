#include "accounts/file_text.hpp"

#include "common/atomic_file.hpp"
#include "common/unique_fd.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::accounts {

Result<void> write_whole_file(std::filesystem::path const& path, std::string_view bytes)
{
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd)
        return io_error(errno);
    if (auto written = write_all_bytes(fd.get(), bytes); !written)
        return written;
    // Closing can report a write that failed late.
    if (int error = fd.close(); error != 0)
        return io_error(error);
    return {};
}

Result<void> replace_file_privately(std::filesystem::path const& path, std::string_view bytes)
{
    return write_file_atomically(path, bytes, FileMode { 0600, ModeRule::Exact });
}

}
