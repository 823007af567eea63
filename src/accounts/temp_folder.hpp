#pragma once

#include <filesystem>
#include <string_view>

namespace vorn::accounts {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(TempFolder const&) = delete;
    TempFolder& operator=(TempFolder const&) = delete;

    [[nodiscard]] std::filesystem::path const& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void write_test_file(std::filesystem::path const& path, std::string_view bytes);
[[nodiscard]] std::string read_test_file(std::filesystem::path const& path);
[[nodiscard]] unsigned file_mode(std::filesystem::path const& path);

}
