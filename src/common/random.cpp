/*
 * Fills a whole buffer with random bytes from the kernel or reports why it could not.
 */
#include "common/random.hpp"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace vorn {

Result<void> fill_random(std::span<std::uint8_t> out)
{
    std::size_t filled = 0;
    while (filled < out.size()) {
        // A call may give fewer bytes than asked for, so each round asks for the rest; an empty
        // buffer makes no call.
        auto got = getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return make_error(ErrorCode::Io, std::string("random source failed: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    return {};
}

}
