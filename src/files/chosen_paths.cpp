/*
 * Keeps one process-wide set of path strings behind a mutex; lookup compares exact text, so
 * another spelling of the same file is not found.
 */
#include "files/chosen_paths.hpp"

namespace vorn::files {

void ChosenPaths::remember(std::string_view path)
{
    std::lock_guard lock(m_mutex);
    m_paths.emplace(path);
}

bool ChosenPaths::contains(std::string_view path) const
{
    std::lock_guard lock(m_mutex);
    return m_paths.find(path) != m_paths.end();
}

ChosenPaths& user_chosen_paths()
{
    static ChosenPaths paths;
    return paths;
}

void remember_user_chosen_path(std::string_view path) { user_chosen_paths().remember(path); }

}
