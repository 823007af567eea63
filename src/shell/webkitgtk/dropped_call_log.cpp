/*
 * Gathers dropped calls and logs them in bursts: a note that m_dropped answers with true starts a
 * one-second timer, and the timer or the destructor writes the lines.
 */
#include "shell/webkitgtk/dropped_call_log.hpp"

#include "shell/webkitgtk/webkit_handles.hpp"

namespace vorn::shell::gtk {

DroppedCallLog::~DroppedCallLog()
{
    if (m_timer != 0)
        g_source_remove(m_timer);
    report();
}

void DroppedCallLog::note(DropReason reason)
{
    if (!m_dropped.note(reason))
        return;
    constexpr guint BURST_MS = 1000;
    // The timer goes with this object, so it never outlives it.
    m_timer = add_timeout_once(BURST_MS, [this] {
        // The one-shot timer is spent, so the destructor must not remove its id.
        m_timer = 0;
        report();
    });
}

void DroppedCallLog::report()
{
    for (auto const& line : m_dropped.take_lines())
        log_error(line);
}

}
