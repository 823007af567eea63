#pragma once

// Page calls the bridge dropped, told on standard error once per burst: the first drop opens a
// second in which the others are only counted.

#include "shell/dropped_calls.hpp"

#include <glib.h>

namespace vorn::shell::gtk {

class DroppedCallLog {
public:
    DroppedCallLog() = default;
    DroppedCallLog(DroppedCallLog const&) = delete;
    DroppedCallLog& operator=(DroppedCallLog const&) = delete;
    // A burst still being counted is told all the same.
    ~DroppedCallLog();

    // On the event-loop thread.
    void note(DropReason reason);

private:
    void report();

    DroppedCalls m_dropped;
    // The timer that ends the burst; 0 while none is counted.
    guint m_timer { 0 };
};

}
