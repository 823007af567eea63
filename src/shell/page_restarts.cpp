/*
 * Decides from the times of recent ends whether a page is loaded again, and words that answer for
 * the log. Nothing here clears m_stopped, so a stop lasts as long as the object.
 */
#include "shell/page_restarts.hpp"

namespace vorn::shell {

PageEnd PageRestarts::page_ended(Clock::time_point now)
{
    if (m_stopped)
        return PageEnd::Stopped;
    // An end exactly 60 s old no longer counts: 0, 30, 60 leaves two, 0, 30, 59 leaves three.
    std::erase_if(m_recent, [now](Clock::time_point end) { return now - end >= WITHIN; });
    m_recent.push_back(now);
    if (m_recent.size() < ENDS_TO_STOP)
        return PageEnd::Reload;
    m_stopped = true;
    m_recent.clear();
    return PageEnd::Stop;
}

std::string page_end_line(std::string_view label, std::string_view cause, PageEnd answer)
{
    auto line = "[Shell] the page of window " + std::string(label) + " ended (" + std::string(cause) + ")";
    switch (answer) {
    case PageEnd::Reload:
        return line + "; loading it again";
    case PageEnd::Stop:
        return line + " for the third time within a minute; it is not loaded again";
    case PageEnd::Stopped:
        break;
    }
    return line + "; it stays stopped";
}

}
