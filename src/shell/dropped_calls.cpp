#include "shell/dropped_calls.hpp"

namespace vorn::shell {

bool DroppedCalls::note(DropReason reason)
{
    bool opens = m_wrong_key == 0 && m_not_a_message == 0;
    ++(reason == DropReason::WrongKey ? m_wrong_key : m_not_a_message);
    return opens;
}

std::vector<std::string> DroppedCalls::take_lines()
{
    std::vector<std::string> lines;
    auto count = [](std::uint64_t n) { return std::to_string(n) + (n == 1 ? " page call" : " page calls"); };
    if (m_wrong_key != 0)
        lines.push_back("[Bridge] dropped " + count(m_wrong_key) + " that did not carry this run's bridge key");
    if (m_not_a_message != 0)
        lines.push_back("[Bridge] dropped " + count(m_not_a_message)
            + (m_not_a_message == 1 ? " that was not a bridge message" : " that were not bridge messages"));
    m_wrong_key = 0;
    m_not_a_message = 0;
    return lines;
}

}
