#include "user_umask.hpp"

#include <atomic>
#include <sys/stat.h>

namespace vorn {

namespace {

// Written once at start-up, read by launchers on any thread and in forked children.
std::atomic<int> s_user_umask { -1 };
static_assert(std::atomic<int>::is_always_lock_free, "read between fork and exec");

}

void restrict_umask()
{
    s_user_umask = static_cast<int>(::umask(077));
}

std::optional<mode_t> user_umask()
{
    int saved = s_user_umask;
    if (saved < 0)
        return std::nullopt;
    return static_cast<mode_t>(saved);
}

void restore_user_umask()
{
    if (auto mask = user_umask())
        ::umask(*mask);
}

}
