/*
 * Runs a function in a forked child and carries its text back through a pipe, with the child's
 * exit status deciding whether that text counts.
 */
#include "common/test_support/child_report.hpp"

#include "common/unique_fd.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn::test {

std::optional<std::string> report_from_child(std::function<std::optional<std::string>()> const& body)
{
    std::array<int, 2> ends {};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    UniqueFd read_end(ends[0]);
    UniqueFd write_end(ends[1]);
    pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // The child leaves through _exit, so it neither runs the exit handlers nor flushes the
        // stdio buffers it copied from the parent.
        auto report = body();
        if (!report)
            ::_exit(2);
        std::string const& text = *report;
        auto written = ::write(write_end.get(), text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    // The parent must close its own copy of the write end, or the read loop would never see end of
    // file.
    write_end.reset();
    std::string report;
    std::array<char, 512> buffer {};
    for (;;) {
        auto got = ::read(read_end.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        report.append(buffer.data(), static_cast<std::size_t>(got));
    }
    int status = 0;
    // Waiting comes after the reading: a child blocked on a full pipe could not exit.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return report;
}

}
