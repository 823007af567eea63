/*
 * Gives tests a scratch folder that deletes itself, with helpers to write, read and inspect files.
 * Creating the folder and writing throw on failure, so a test stops at a broken setup, while
 * clean-up ignores errors because a destructor must not throw.
 */
#include "accounts/temp_folder.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>

namespace vorn::accounts {

TempFolder::TempFolder()
{
    // mkdtemp overwrites the six X in place, so the pattern has to be a writable string; the
    // folder gets mode 0700.
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-accounts-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Tests take write access away from some folders; give it back so everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored); it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void write_test_file(std::filesystem::path const& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string read_test_file(std::filesystem::path const& path)
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned file_mode(std::filesystem::path const& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    // Drops the file type and keeps the permission and special bits: 0100600 gives 0600.
    return info.st_mode & 07777U;
}

}
