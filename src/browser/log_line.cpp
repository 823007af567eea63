#include "browser/log_line.hpp"

#include <cstdio>
#include <string>

namespace vorn::browser {

namespace {

void write_line(std::FILE* stream, std::string_view line)
{
    // One write per line keeps lines from several threads whole.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}

void log_info(std::string_view line) { write_line(stdout, line); }

void log_failure(std::string_view line) { write_line(stderr, line); }

}
