#include "cookie_file.hpp"

#include "common/private_directories.hpp"
#include "common/unique_fd.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::services::http {

Result<std::filesystem::path> prepare_cookie_file(const std::filesystem::path& data_dir)
{
    if (auto created = create_private_directories(data_dir); !created)
        return make_error(ErrorCode::Io, "cannot create " + data_dir.string() + ": " + created.error().message);
    auto path = data_dir / COOKIE_FILE_NAME;
    // O_NOFOLLOW: a planted link must not make us tighten or fill some other file.
    UniqueFd file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0)
        return make_error(ErrorCode::Io, "cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return make_error(ErrorCode::Io, "cannot open " + path.string() + ": not a regular file");
    // The jar holds session cookies: a file left wider by an older run is tightened.
    if ((status.st_mode & 0777) != 0600 && ::fchmod(file.get(), 0600) != 0)
        return make_error(ErrorCode::Io, "cannot restrict " + path.string() + ": " + std::strerror(errno));
    return path;
}

}
