#include "common/unique_fd.hpp"

#include <cerrno>
#include <unistd.h>

namespace vorn {

int UniqueFd::close()
{
    if (m_fd < 0)
        return 0;
    // Linux releases the descriptor even when close fails, so it is never retried.
    int result = ::close(std::exchange(m_fd, -1));
    return result == 0 ? 0 : errno;
}

void UniqueFd::reset() { (void)close(); }

}
