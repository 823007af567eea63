/*
 * Supplies the Linux side of DevicePlatform: the machine id from the first usable file of a list,
 * and the home folder from the environment or else the password database.
 */
#include "accounts/device_platform.hpp"

#include "accounts/file_text.hpp"
#include "common/utf8.hpp"

#include <array>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vorn::accounts {

namespace {

std::optional<std::filesystem::path> linux_home_dir()
{
    if (char const* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no size to suggest, hence the fixed 16 KiB. The strings of
    // the entry point into this buffer, so the folder is copied into a path before returning.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // A user without an entry gives result 0 and a null found, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir || !*found->pw_dir)
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

}

Result<std::string> read_machine_id_files(std::span<std::filesystem::path const> files)
{
    for (auto const& file : files) {
        auto bytes = read_whole_file(file, MAX_MACHINE_ID_FILE_BYTES);
        if (!bytes || utf8_fault(*bytes))
            continue;
        auto id = trim_white_space(*bytes);
        if (id.empty() || id == "uninitialized")
            continue;
        return std::string(id);
    }
    return make_error(ErrorCode::NotFound, "no machine id is set");
}

DevicePlatform system_device_platform()
{
    return DevicePlatform {
        [] {
            static std::array<std::filesystem::path, 2> const files { "/etc/machine-id", "/var/lib/dbus/machine-id" };
            return read_machine_id_files(files);
        },
        linux_home_dir,
    };
}

}
