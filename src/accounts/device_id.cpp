#include "accounts/device_id.hpp"

#include "accounts/digest.hpp"
#include "accounts/file_text.hpp"
#include "common/random.hpp"
#include "common/utf8.hpp"

#include <array>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::accounts {

namespace {

Result<std::string> random_id()
{
    std::array<std::uint8_t, FALLBACK_ID_LENGTH / 2> bytes {};
    if (auto filled = fill_random(bytes); !filled)
        return tl::unexpected(filled.error());
    return lower_hex(bytes);
}

std::optional<std::string> read_fallback_id(std::filesystem::path const& file)
{
    auto bytes = read_whole_file(file, MAX_DEVICE_ID_FILE_BYTES);
    if (!bytes || utf8_fault(*bytes))
        return std::nullopt;
    auto id = trim_white_space(*bytes);
    if (id.size() != FALLBACK_ID_LENGTH)
        return std::nullopt;
    return std::string(id);
}

// Read-only to its owner, or to us: someone made it so, and it is kept as it is, also by root,
// though renaming over it would work.
bool is_read_only(std::filesystem::path const& file)
{
    struct stat info { };
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & S_IWUSR) == 0 || ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0;
}

// Two commands that find no fallback file at once would otherwise each write an id of their own,
// and a credential file sealed under the losing one could never be opened again.
std::mutex s_fallback_mutex;

}

Result<std::string> get_device_id(DevicePlatform const& platform)
{
    if (auto guid = platform.read_machine_guid())
        return lower_hex(sha256(*guid));
    auto home = platform.home_dir();
    if (!home)
        return random_id();
    auto file = *home / DEVICE_ID_FILE_NAME;
    std::lock_guard lock(s_fallback_mutex);
    if (auto stored = read_fallback_id(file))
        return *stored;
    auto id = random_id();
    if (id && !is_read_only(file)) {
        // An id that cannot be stored is still this call's id; the next call draws another. The
        // name itself is replaced, so a link there never gets some other file overwritten.
        (void)replace_file_privately(file, *id, MAX_DEVICE_ID_FILE_BYTES);
    }
    return id;
}

}
