#pragma once

// A fresh folder under the system's temporary folder, removed with everything in it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorn::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(TempFolder const&) = delete;
    TempFolder& operator=(TempFolder const&) = delete;

    [[nodiscard]] std::filesystem::path const& path() const { return m_path; }
    [[nodiscard]] std::filesystem::path operator/(std::string const& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

[[nodiscard]] std::string read_text(std::filesystem::path const& path);
void write_text(std::filesystem::path const& path, std::string_view text);
// Every name in the folder, sorted.
[[nodiscard]] std::string names_in(std::filesystem::path const& folder);
[[nodiscard]] unsigned permission_bits(std::filesystem::path const& path);

// Far past any file's limit, yet costing no disk as a hole.
inline constexpr std::uintmax_t TWO_GIB = std::uintmax_t { 2 } << 30;
// Makes the file at `path`, or keeps what it holds, and sets its size with ftruncate: what it grows
// by is a hole of zero bytes, which costs no disk.
void make_sparse_file(std::filesystem::path const& path, std::uintmax_t size);

}
