/*
 * Prepares the cookie file and reads it back line by line in bounded memory. Preparing creates the
 * directory first, then opens or creates the file, checks it and returns its path. Reading passes
 * fixed-size pieces through a line buffer, which is needed only when a line straddles two reads.
 */
#include "cookie_file.hpp"

#include "common/atomic_file.hpp"
#include "common/private_directories.hpp"
#include "common/unique_fd.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::services::http {

Result<std::filesystem::path> prepare_cookie_file(std::filesystem::path const& data_dir)
{
    if (auto created = create_private_directories(data_dir); !created)
        return make_error(ErrorCode::Io, "cannot create " + data_dir.string() + ": " + created.error().message);
    auto path = data_dir / COOKIE_FILE_NAME;
    // O_NOFOLLOW: a planted link must not make us tighten or fill some other file.
    UniqueFd file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0)
        return make_error(ErrorCode::Io, "cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat status { };
    // Asked of the open descriptor, not the path, so the check and the mode change below concern
    // the same file.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return make_error(ErrorCode::Io, "cannot open " + path.string() + ": not a regular file");
    // The jar holds session cookies: a file left wider by an older run is tightened.
    if ((status.st_mode & 0777) != 0600 && ::fchmod(file.get(), 0600) != 0)
        return make_error(ErrorCode::Io, "cannot restrict " + path.string() + ": " + std::strerror(errno));
    return path;
}

Result<std::size_t> read_cookie_file(std::filesystem::path const& file, std::function<void(std::string_view line)> const& on_line)
{
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return io_error(errno);
    // By hand rather than with a line reader: those hold a whole line, whatever its length.
    std::array<char, 64 * 1024> buffer {};
    std::string line;
    // True while the rest of an overlong line is being thrown away, up to its line break, so that
    // line is counted once.
    bool skipping = false;
    std::size_t skipped = 0;
    for (;;) {
        auto got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return io_error(errno);
        if (got == 0)
            break;
        std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
        while (!piece.empty()) {
            auto end = piece.find('\n');
            auto part = piece.substr(0, end);
            // Tested before appending, so the buffer never grows past the limit even when a line
            // spans many reads.
            if (!skipping && line.size() + part.size() > MAX_COOKIE_FILE_LINE) {
                skipping = true;
                line.clear();
                ++skipped;
            }
            if (end == std::string_view::npos) {
                if (!skipping)
                    line += part;
                break;
            }
            if (!skipping)
                on_line(line.empty() ? part : std::string_view(line += part));
            line.clear();
            skipping = false;
            piece.remove_prefix(end + 1);
        }
    }
    // The last line may lack a line break, so what is left over is handed on here.
    if (!skipping && !line.empty())
        on_line(line);
    return skipped;
}

}
