/*
 * Turns three termination signals into calls of one callback. GLib delivers each from the event
 * loop rather than inside a signal handler, so the callback may do ordinary work.
 */
#include "shell/webkitgtk/end_signals.hpp"

#include <csignal>
#include <glib-unix.h>
#include <utility>

namespace vorn::shell::gtk {

EndSignals::EndSignals(std::function<void()> on_end)
    : m_on_end(std::move(on_end))
{
    constexpr std::array<int, 3> SIGNALS { SIGTERM, SIGINT, SIGHUP };
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
        m_sources[i] = g_unix_signal_add(
            SIGNALS[i],
            [](gpointer self) -> gboolean {
                try {
                    static_cast<EndSignals*>(self)->m_on_end();
                } catch (...) {
                    // Nothing may unwind into GLib; the loop ends all the same at the next request.
                }
                // Keeping the source installed leaves its id valid for the destructor to remove.
                return G_SOURCE_CONTINUE;
            },
            this);
    }
}

EndSignals::~EndSignals()
{
    for (auto source : m_sources) {
        if (source != 0)
            g_source_remove(source);
    }
}

}
