#pragma once

// Ends the run as closing its last window would when the session or a terminal asks the program to
// stop (SIGTERM, SIGINT, SIGHUP), so that what the services keep until their end (the cookie file)
// is written. Lives on the event-loop thread, for as long as the loop runs.
//
//   EndSignals signals([this] { end_loop(LoopOutcome { 0, false }); });

#include <array>
#include <functional>
#include <glib.h>

namespace vorn::shell::gtk {

class EndSignals {
public:
    explicit EndSignals(std::function<void()> on_end);
    EndSignals(EndSignals const&) = delete;
    EndSignals& operator=(EndSignals const&) = delete;
    ~EndSignals();

private:
    std::function<void()> m_on_end;
    std::array<guint, 3> m_sources {};
};

}
