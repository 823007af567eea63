/*
 * Joins the device id and both labels in one buffer and hashes it once; swapping the appends would
 * change every key.
 */
#include "accounts/storage_key.hpp"

#include "accounts/digest.hpp"

#include <string>

namespace vorn::accounts {

StorageKey derive_storage_key(std::string_view device_id)
{
    std::string stream;
    stream.reserve(device_id.size() + STORAGE_KEY_VERSION_LABEL.size() + STORAGE_KEY_PURPOSE_LABEL.size());
    stream.append(device_id).append(STORAGE_KEY_VERSION_LABEL).append(STORAGE_KEY_PURPOSE_LABEL);
    return sha256(stream);
}

}
