/*
 * Creates FIFOs for tests and releases a thread that waits to open one.
 */
#include "common/test_support/fifo.hpp"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::test {

void make_fifo(std::filesystem::path const& path)
{
    (void)std::signal(SIGPIPE, SIG_IGN);
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed for " + path.string());
}

void open_and_close_both_ends(std::filesystem::path const& fifo)
{
    // On Linux, O_RDWR opens a FIFO without waiting for a peer and counts as both its reader and
    // its writer.
    int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        (void)::close(fd);
}

}
