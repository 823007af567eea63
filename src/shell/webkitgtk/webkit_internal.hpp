#pragma once

// What the backend's files share: the per-view binding its GLib callbacks carry, and the
// callbacks themselves. Only the backend includes this.

#include "shell/webkitgtk/webkit_shell.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace vorn::shell::gtk {

struct ViewBinding {
    std::weak_ptr<WebKitShell> shell;
    std::string label;
    WebKitWebView* view;
};

void log_error(std::string const& line);
// Before the web context exists: draws on the CPU where the only GL is a software one.
void choose_page_drawing();
[[nodiscard]] bool url_has_scheme(std::string_view url);

gboolean script_message_trampoline(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data);
gboolean decide_policy_trampoline(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data);
GtkWidget* create_trampoline(WebKitWebView*, WebKitNavigationAction* action, gpointer data);
void close_trampoline(WebKitWebView* view, gpointer);
void report_first_paint(WebKitWebView* view, WebKitLoadEvent event, gpointer);
void load_changed_trampoline(WebKitWebView* view, WebKitLoadEvent event, gpointer data);
void destroy_trampoline(GtkWidget* widget, gpointer data);

}
