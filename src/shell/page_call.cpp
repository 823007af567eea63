#include "shell/page_call.hpp"

#include <atomic>

namespace vorn::shell {

struct Answer::State {
    Sink sink;
    std::atomic<bool> settled { false };
};

Answer::Answer(Sink sink)
    : m_state(std::make_shared<State>())
{
    m_state->sink = std::move(sink);
}

void Answer::operator()(CommandResult result) const
{
    if (m_state->settled.exchange(true))
        return;
    m_state->sink(std::move(result));
}

}
