/*
 * Gives tests a folder of their own and small helpers to fill it and look into it. The folder gets
 * a unique name when the object is made, and its tree is deleted with the object, where errors are
 * ignored so that the destructor does not throw. Setup helpers throw instead, so a test does not
 * go on with a file that was not written.
 */
#include "common/test_support/temp_folder.hpp"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <stdlib.h> // NOLINT(modernize-deprecated-headers): mkdtemp is POSIX, declared by <stdlib.h> only
#include <sys/stat.h>

namespace vorn::test {

TempFolder::TempFolder()
{
    // mkdtemp writes the unique name over the X characters in place, so the string must be
    // writable and holds the real path afterwards.
    auto pattern = (std::filesystem::temp_directory_path() / "vorn-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Tests take rights away from some folders; give them back everywhere so everything can go.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    // The iterator enters a folder on the increment after visiting it, so the folder has its
    // rights back by then.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored); it != std::filesystem::recursive_directory_iterator();
         it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string read_text(std::filesystem::path const& path)
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_text(std::filesystem::path const& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void make_sparse_file(std::filesystem::path const& path, std::uintmax_t size)
{
    // resize_file needs an existing file, and write_text would cut an existing one to nothing, so
    // it runs only for a missing one.
    if (!std::filesystem::exists(path))
        write_text(path, "");
    std::filesystem::resize_file(path, size);
}

std::string names_in(std::filesystem::path const& folder)
{
    // Directory order is unspecified; the set makes the joined text comparable.
    std::set<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    std::string joined;
    for (auto const& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

unsigned permission_bits(std::filesystem::path const& path)
{
    struct stat info { };
    // lstat answers for a link itself and not for its target. A path that cannot be read gives 0.
    if (::lstat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

}
