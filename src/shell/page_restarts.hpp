#pragma once

// How a window answers the end of its page's web process (a crash, the memory limit, a kill): the
// page is loaded again, unless it ended three times within a minute, when loading it again would
// only go round in a loop; it then stays stopped.
//
//   PageRestarts restarts;   // one per window
//   auto answer = restarts.page_ended(PageRestarts::Clock::now());
//   log_error(page_end_line("forum", "crashed", answer));
//   if (answer == PageEnd::Reload) reload();

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

enum class PageEnd {
    Reload,
    // This end was one too many: the window says that its page stopped.
    Stop,
    // Stopped before; nothing more is done.
    Stopped,
};

class PageRestarts {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t ENDS_TO_STOP = 3;
    static constexpr std::chrono::seconds WITHIN { 60 };

    [[nodiscard]] PageEnd page_ended(Clock::time_point now);

private:
    // The ends less than WITHIN ago, oldest first.
    std::vector<Clock::time_point> m_recent;
    bool m_stopped { false };
};

// The line on standard error for one end of the page of window `label`; `cause` says how it ended.
[[nodiscard]] std::string page_end_line(std::string_view label, std::string_view cause, PageEnd answer);

}
