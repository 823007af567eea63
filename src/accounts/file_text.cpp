/*
 * Replaces a file whole, with the size check ahead of the write so that refused bytes leave the
 * old file untouched.
 */
#include "accounts/file_text.hpp"

#include "common/atomic_file.hpp"

namespace vorn::accounts {

Result<void> replace_file_privately(std::filesystem::path const& path, std::string_view bytes, std::size_t max_bytes)
{
    if (auto fits = fits_file_limit(bytes, max_bytes); !fits)
        return fits;
    return write_file_atomically(path, bytes, FileMode { 0600, ModeRule::Exact });
}

}
