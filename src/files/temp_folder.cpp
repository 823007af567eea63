/*
 * Gives tests a folder of their own that is removed with its object, and small helpers to fill and
 * inspect it. The readers report a missing file as an empty text or mode 0, not as an error.
 */
#include "files/temp_folder.hpp"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <sys/stat.h>

namespace vorn::files {

TempFolder::TempFolder()
{
    auto pattern = (std::filesystem::temp_directory_path() / "vorn-files-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real name afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // The overloads that take an error code keep a failed clean-up from throwing out of the
    // destructor.
    std::error_code ignored;
    // A test may have taken the rights away; give them back so the folder can go.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string read_text(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_text(std::filesystem::path const& path, std::string const& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string names_in(std::filesystem::path const& folder)
{
    // Directory order is unspecified; the set sorts the names, so "b" and "a" give "a b".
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
    struct stat info {};
    // lstat reports on a link itself, not on its target.
    if (::lstat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

}
