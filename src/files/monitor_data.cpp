#include "files/monitor_data.hpp"

#include "common/atomic_file.hpp"
#include "common/private_directories.hpp"
#include "common/utf8.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace vorn::files {

namespace {

constexpr FileMode MONITOR_FILE_MODE { 0600, ModeRule::Exact };

tl::unexpected<Error> failed(std::string_view prefix, std::string const& cause)
{
    return make_error(ErrorCode::Io, std::string(prefix) + cause);
}

}

Result<std::string> load_monitor_data(DirLookup const& app_data_dir)
{
    auto dir = app_data_dir();
    if (!dir)
        return failed("Failed to get app data dir: ", dir.error().message);
    auto path = *dir / MONITOR_DATA_FILE_NAME;

    struct stat info { };
    if (::stat(path.c_str(), &info) != 0) {
        // Only a file that is not there means "no copy yet"; a folder we may not read is a failure.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::string();
        return failed("Failed to read monitor data: ", errno_text(errno));
    }
    auto text = read_whole_file(path, MAX_MONITOR_DATA_BYTES);
    if (!text)
        return failed("Failed to read monitor data: ", text.error().message);
    if (!is_valid_utf8(*text))
        return failed("Failed to read monitor data: ", "stream did not contain valid UTF-8");
    return text;
}

Result<void> save_monitor_data(std::string_view data, DirLookup const& app_data_dir)
{
    auto dir = app_data_dir();
    if (!dir)
        return failed("Failed to get app data dir: ", dir.error().message);
    if (auto created = create_private_directories(*dir); !created)
        return failed("Failed to create app data dir: ", created.error().message);
    if (auto fits = fits_file_limit(data, MAX_MONITOR_DATA_BYTES); !fits)
        return failed("Failed to save monitor data: ", fits.error().message);
    // Each save writes a file of its own and renames it into place, so overlapping saves never
    // interleave and the last one to finish is what the file holds.
    auto written = write_file_atomically(*dir / MONITOR_DATA_FILE_NAME, data, MONITOR_FILE_MODE);
    if (!written)
        return failed("Failed to save monitor data: ", written.error().message);
    return {};
}

}
