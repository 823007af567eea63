#include "accounts/device_id.hpp"

#include "accounts/digest.hpp"
#include "accounts/file_text.hpp"
#include "common/random.hpp"
#include "common/utf8.hpp"

#include <array>
#include <mutex>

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
    if (id) {
        // An id that cannot be stored is still this call's id; the next call draws another. The
        // name itself is replaced, so a link there never gets some other file overwritten.
        (void)replace_file_privately(file, *id, MAX_DEVICE_ID_FILE_BYTES);
    }
    return id;
}

}
