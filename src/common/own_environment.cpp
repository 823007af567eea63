#include "own_environment.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace vorn {

namespace {

// Set on the main thread at start-up, read by launchers on worker threads.
std::mutex s_mutex;
std::vector<std::string> s_own;

}

void set_own_variable(std::string const& name, std::string const& value)
{
    std::lock_guard lock(s_mutex);
    ::setenv(name.c_str(), value.c_str(), 1);
    if (std::ranges::find(s_own, name) == s_own.end())
        s_own.push_back(name);
}

std::vector<std::string> own_variables()
{
    std::lock_guard lock(s_mutex);
    return s_own;
}

}
