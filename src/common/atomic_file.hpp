#pragma once

// Whole-file reads and writes. A write goes to a new file beside the target and is renamed over
// it, so a reader or a crash sees the old content or the new one, never a mix.
//
//   auto written = write_file_atomically(dir / "monitor_data.json", text, { 0600, ModeRule::Exact });
//   if (!written) return make_error("Failed to save monitor data: " + written.error().message);

#include "common/error.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vorn {

enum class ModeRule {
    UmaskApplies, // as a program creating a file normally would
    Exact, // the bits as given, whatever the umask
};

struct FileMode {
    mode_t bits;
    ModeRule rule;
};

// The system's text for an errno value.
[[nodiscard]] std::string errno_text(int error);

// An ErrorCode::Io error with the system's text for an errno value.
[[nodiscard]] tl::unexpected<Error> io_error(int error);

// Fails with the system's text; the target's folder must exist. A symbolic link at the target is
// replaced, not written through. When the folder takes no new file for the temporary, the error's
// code is ErrorCode::NotAllowed and the target is as it was, so a caller may write it in place.
[[nodiscard]] Result<void> write_file_atomically(std::filesystem::path const& target, std::string_view bytes, FileMode mode);

// Whether `name` is one of the temporary files `write_file_atomically` makes (".vorn-<16 hex>.tmp").
// One is locked (flock) while its write is in progress.
[[nodiscard]] bool is_atomic_temporary_name(std::string_view name);

// Writes every byte, retrying short and interrupted writes; fails with the system's text.
[[nodiscard]] Result<void> write_all_bytes(int fd, std::string_view bytes);

inline constexpr std::string_view NOT_A_REGULAR_FILE = "not a regular file";
inline constexpr std::string_view TOO_LARGE = "too large";

// The whole file as bytes; fails with the system's text. Follows links; anything but a regular
// file (a FIFO, a device) is refused at once with NOT_A_REGULAR_FILE, never waited on or read.
// A file over `max_bytes` fails with TOO_LARGE: at once by its size when opened, or after at most
// one byte past `max_bytes` when it grows while being read.
[[nodiscard]] Result<std::string> read_whole_file(std::filesystem::path const& path, std::size_t max_bytes);

// TOO_LARGE for bytes that `read_whole_file` with `max_bytes` would refuse, so that a save never
// writes what its load cannot read back.
[[nodiscard]] Result<void> fits_file_limit(std::string_view bytes, std::size_t max_bytes);

}
