#pragma once

// What a window does when its view's web process ends (a crash, the memory limit, a kill): it
// loads its page again, and after three ends within a minute shows a line of text instead.
//
//   PageRecovery recovery("forum", Reload::Afresh);
//   // on the view's web-process-terminated:
//   if (recovery.page_ended(GTK_WINDOW(window), view, reason) == PageEnd::Stop) drop_the_view();

#include "shell/page_restarts.hpp"
#include "shell/webkitgtk/webkit_handles.hpp"

#include <gtk/gtk.h>
#include <string>

namespace vorn::shell::gtk {

enum class Reload {
    // The current history entry again, as the engine kept it (the embedded interface's own page).
    Replay,
    // The current entry's address as a new plain GET: an entry a form post made would otherwise
    // post its body again, unasked.
    Afresh,
};

class PageRecovery {
public:
    PageRecovery(std::string label, Reload reload);

    // `window` holds `view` as its child. On Stop the view is taken out of the window, which then
    // shows the stop text; the caller lets the view go.
    [[nodiscard]] PageEnd page_ended(GtkWindow* window, WebKitWebView* view, WebKitWebProcessTerminationReason reason);

private:
    std::string m_label;
    Reload m_reload;
    PageRestarts m_restarts;
};

}
