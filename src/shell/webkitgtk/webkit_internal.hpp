#pragma once

// What the backend's files share: the per-view binding its GLib callbacks carry, and the
// callbacks themselves. Only the backend includes this.

#include "shell/webkitgtk/webkit_shell.hpp"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::shell::gtk {

struct ViewBinding {
    std::weak_ptr<WebKitShell> shell;
    std::string label;
    WebKitWebView* view;
};

void log_error(std::string const& line);
// Draws the page on the CPU where the only GL is a software one. The probe of the system's GL runs
// on a thread of its own while the shell starts; apply() waits for it, before the web context exists.
class PageDrawingProbe {
public:
    PageDrawingProbe();
    void apply();

private:
    bool m_user_choice;
    std::future<std::optional<std::string>> m_renderer;
};
[[nodiscard]] bool url_has_scheme(std::string_view url);

gboolean script_message_trampoline(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data);
gboolean decide_policy_trampoline(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data);
GtkWidget* create_trampoline(WebKitWebView*, WebKitNavigationAction* action, gpointer data);
void close_trampoline(WebKitWebView* view, gpointer);
void report_first_paint(WebKitWebView* view, WebKitLoadEvent event, gpointer);
void load_changed_trampoline(WebKitWebView* view, WebKitLoadEvent event, gpointer data);
void destroy_trampoline(GtkWidget* widget, gpointer data);

}
