#pragma once

// The paths the user picked in the save dialog during this run. A file command that writes where
// the page says accepts only these, so a page that misbehaves cannot write anywhere else.
//
//   remember_user_chosen_path(chosen);              // the dialog service, as it answers
//   if (!user_chosen_paths().contains(path)) ...    // the write command

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace vorn::files {

class ChosenPaths {
public:
    void remember(std::string_view path);
    [[nodiscard]] bool contains(std::string_view path) const;

private:
    mutable std::mutex m_mutex; // guards m_paths: the dialog answers on the main thread, writes run on workers
    std::set<std::string, std::less<>> m_paths;
};

// The one list of the run.
[[nodiscard]] ChosenPaths& user_chosen_paths();

void remember_user_chosen_path(std::string_view path);

}
