#pragma once

// Page calls the bridge drops are told on standard error once per burst, by count, so a page that
// floods the bridge does not flood the log as well. The lines name neither key.
//
//   DroppedCalls dropped;
//   if (dropped.note(DropReason::WrongKey))   // the first drop of a burst
//       start_the_burst_timer();
//   for (auto const& line : dropped.take_lines())   // when the timer ends the burst
//       log_error(line);

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::shell {

enum class DropReason {
    WrongKey,
    NotABridgeMessage,
};

class DroppedCalls {
public:
    // True when this drop opens a burst, that is when nothing was counted before it.
    [[nodiscard]] bool note(DropReason reason);
    // One line per reason seen since the last take; the counts start again from zero.
    [[nodiscard]] std::vector<std::string> take_lines();

private:
    std::uint64_t m_wrong_key { 0 };
    std::uint64_t m_not_a_message { 0 };
};

}
