#pragma once

// What a window does when its view's web process ends (a crash, the memory limit, a kill): it
// loads its page again, and after three ends within a minute shows a line of text instead.
//
//   PageRecovery recovery("main");
//   // on the view's web-process-terminated:
//   recovery.page_ended(GTK_WINDOW(window), view, reason);

#include "shell/page_restarts.hpp"
#include "shell/webkitgtk/webkit_handles.hpp"

#include <gtk/gtk.h>
#include <string>

namespace vorn::shell::gtk {

class PageRecovery {
public:
    explicit PageRecovery(std::string label);

    // `window` holds `view` as its child.
    void page_ended(GtkWindow* window, WebKitWebView* view, WebKitWebProcessTerminationReason reason);

private:
    std::string m_label;
    PageRestarts m_restarts;
};

}
