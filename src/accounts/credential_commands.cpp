/*
 * Saves, loads, checks and clears one sealed credentials file, with the device id as the source of
 * its key. Saving builds a record, serializes it, seals it and replaces the file; loading undoes
 * these steps in reverse and then compares the device id inside the record with the current one.
 * Folder, device and clock come from the environment, so the functions keep no state between calls
 * except what lies on disk.
 */
#include "accounts/credential_commands.hpp"

#include "accounts/credential_cipher.hpp"
#include "accounts/credentials_file.hpp"
#include "accounts/device_id.hpp"
#include "accounts/file_text.hpp"
#include "accounts/storage_key.hpp"
#include "accounts/stored_credentials.hpp"
#include "common/app_dirs.hpp"
#include "common/atomic_file.hpp"
#include "common/utf8.hpp"

#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::accounts {

namespace {

std::uint64_t system_seconds()
{
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // A clock set before 1970 gives a negative count, which the cast alone would turn into a huge
    // number.
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

// True for whatever stat can reach, a folder or FIFO included. It follows links, so a dangling one
// counts as missing, as does a path that stat fails on for another reason.
bool path_exists(std::filesystem::path const& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0;
}

// Keeps the error code and extends only the text: "too large" becomes "Failed to read credentials:
// too large".
tl::unexpected<Error> prefixed(std::string_view prefix, Error const& error)
{
    return make_error(error.code, std::string(prefix) + error.message);
}

CredentialResult outcome(bool success, std::string_view message)
{
    return CredentialResult { success, std::string(message), std::nullopt, std::nullopt };
}

}

nlohmann::ordered_json to_json(CredentialResult const& result)
{
    nlohmann::ordered_json object;
    object["success"] = result.success;
    object["message"] = result.message;
    object["steamid64"] = result.steamid64 ? nlohmann::ordered_json(*result.steamid64) : nlohmann::ordered_json(nullptr);
    object["securecode"] = result.securecode ? nlohmann::ordered_json(*result.securecode) : nlohmann::ordered_json(nullptr);
    return object;
}

CredentialEnvironment system_credential_environment(std::string identifier)
{
    return CredentialEnvironment {
        [identifier = std::move(identifier)] { return resolve_app_data_dir(identifier, process_environment()); },
        system_device_platform(),
        system_seconds,
    };
}

Result<CredentialResult> save_credentials(CredentialEnvironment const& env, std::string steamid64, std::string securecode)
{
    // Comes before the folder is resolved, so a save that fails later may already have created the
    // device id file.
    auto device_id = get_device_id(env.device);
    if (!device_id)
        return tl::unexpected(device_id.error());
    // Must come before the record, which moves the device id away.
    auto key = derive_storage_key(*device_id);
    // steamid64 is copied because the answer below still needs it; securecode is moved, as the
    // answer leaves it out.
    StoredCredentials record { steamid64, std::move(securecode), std::move(*device_id), env.now_seconds() };
    auto json = serialize_stored_credentials(record);
    if (!json)
        return prefixed("Serialization failed: ", json.error());
    auto sealed = encrypt_string(*json, key);
    if (!sealed)
        return tl::unexpected(sealed.error());
    // Also creates a missing folder, which makes even has_stored_credentials able to change the
    // disk.
    auto path = credentials_file_path(env.app_data_dir);
    if (!path)
        return tl::unexpected(path.error());
    // The same limit as in load_credentials, so nothing is written that a load would refuse for
    // its size.
    if (auto written = replace_file_privately(*path, *sealed, MAX_CREDENTIALS_FILE_BYTES); !written)
        return prefixed("Failed to save credentials: ", written.error());
    return CredentialResult { true, std::string(SAVED_MESSAGE), std::move(steamid64), std::nullopt };
}

Result<CredentialResult> load_credentials(CredentialEnvironment const& env)
{
    auto device_id = get_device_id(env.device);
    if (!device_id)
        return tl::unexpected(device_id.error());
    auto key = derive_storage_key(*device_id);
    auto path = credentials_file_path(env.app_data_dir);
    if (!path)
        return tl::unexpected(path.error());
    // A missing file is a normal answer with success false, not an error.
    if (!path_exists(*path))
        return outcome(false, NOT_FOUND_MESSAGE);
    auto text = read_whole_file(*path, MAX_CREDENTIALS_FILE_BYTES);
    if (!text)
        return prefixed("Failed to read credentials: ", text.error());
    // Checked before decoding, so that a file of raw bytes is reported as a read failure and not
    // as bad Base64.
    if (utf8_fault(*text))
        return make_error(ErrorCode::Io, "Failed to read credentials: stream did not contain valid UTF-8");
    auto json = decrypt_string(*text, key);
    if (!json)
        return tl::unexpected(json.error());
    auto record = parse_stored_credentials(*json);
    if (!record)
        return prefixed("Failed to parse credentials: ", record.error());
    // A file copied from another device already fails in decrypt_string, because its key differs.
    // This catches a record that opens with this key yet names another id.
    if (record->device_id != *device_id)
        return make_error(ErrorCode::NotAllowed, std::string(DEVICE_MISMATCH_TEXT));
    return CredentialResult { true, std::string(LOADED_MESSAGE), std::move(record->steamid64), std::move(record->securecode) };
}

Result<bool> has_stored_credentials(CredentialEnvironment const& env)
{
    auto path = credentials_file_path(env.app_data_dir);
    if (!path)
        return tl::unexpected(path.error());
    // Says only that something is there, not that it can be opened: a damaged file also gives
    // true.
    return path_exists(*path);
}

Result<CredentialResult> clear_credentials(CredentialEnvironment const& env)
{
    auto path = credentials_file_path(env.app_data_dir);
    if (!path)
        return tl::unexpected(path.error());
    // A file that vanished since the check is as cleared as one that was never there.
    if (path_exists(*path) && ::unlink(path->c_str()) != 0 && errno != ENOENT)
        return make_error(ErrorCode::Io, "Failed to remove credentials: " + errno_text(errno));
    return outcome(true, CLEARED_MESSAGE);
}

Result<std::string> get_device_fingerprint(CredentialEnvironment const& env)
{
    // The very id that the storage key is derived from, not a digest of it.
    return get_device_id(env.device);
}

}
