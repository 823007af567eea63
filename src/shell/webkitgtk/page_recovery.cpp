#include "shell/webkitgtk/page_recovery.hpp"

namespace vorn::shell::gtk {

namespace {

char const* cause_of(WebKitWebProcessTerminationReason reason)
{
    switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
        return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        break;
    }
    return "ended by the program";
}

// The current history entry again, or the page it was loading when there is none.
void reload(WebKitWebView* view, Reload how)
{
    auto* entry = webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view));
    if (entry && how == Reload::Replay)
        return webkit_web_view_reload(view);
    char const* uri = entry ? webkit_back_forward_list_item_get_uri(entry) : webkit_web_view_get_uri(view);
    if (uri && *uri)
        webkit_web_view_load_uri(view, uri);
}

// A native label, not a page: another page would need another web process, and would meet the
// window's page handlers as well.
void show_stopped(GtkWindow* window, WebKitWebView* view)
{
    gtk_container_remove(GTK_CONTAINER(window), GTK_WIDGET(view));
    auto* text = gtk_label_new("The page in this window stopped working. Close the window and open it again.");
    gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
    gtk_label_set_justify(GTK_LABEL(text), GTK_JUSTIFY_CENTER);
    gtk_container_add(GTK_CONTAINER(window), text);
    gtk_widget_show(text);
}

}

PageRecovery::PageRecovery(std::string label, Reload reload)
    : m_label(std::move(label))
    , m_reload(reload)
{
}

PageEnd PageRecovery::page_ended(GtkWindow* window, WebKitWebView* view, WebKitWebProcessTerminationReason reason)
{
    auto answer = m_restarts.page_ended(PageRestarts::Clock::now());
    log_error(page_end_line(m_label, cause_of(reason), answer));
    if (answer == PageEnd::Reload)
        reload(view, m_reload);
    else if (answer == PageEnd::Stop)
        show_stopped(window, view);
    return answer;
}

}
