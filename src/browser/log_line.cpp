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

std::string logged_url(std::string_view url)
{
    if (url.size() <= LOGGED_URL_LIMIT)
        return std::string(url);
    // A UTF-8 continuation byte is 10xxxxxx; a character starts at any other. At most three steps
    // back, so a text that is not UTF-8 loses no more than that.
    std::size_t end = LOGGED_URL_LIMIT;
    for (int step = 0; step < 3 && (static_cast<unsigned char>(url[end]) & 0xC0) == 0x80; ++step)
        --end;
    return std::string(url.substr(0, end)) + "\u2026[cut, " + std::to_string(url.size()) + " bytes in all]";
}

}
