/*
 * Answers a page's alert and confirm with a modal GTK box, leaving other script dialogs to WebKit
 * by returning FALSE. gtk_dialog_run spins a nested loop, so other events are still handled while
 * the page waits.
 */
#include "shell/webkitgtk/script_dialogs.hpp"

namespace vorn::shell::gtk {

gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer)
{
    auto type = webkit_script_dialog_get_dialog_type(dialog);
    if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM)
        return FALSE;
    auto* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    // A view outside a window gets itself or its topmost ancestor back, hence the check.
    auto* parent = gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
    bool confirm = type == WEBKIT_SCRIPT_DIALOG_CONFIRM;
    auto* box = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        confirm ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, confirm ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
        webkit_script_dialog_get_message(dialog));
    gint response = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    if (confirm)
        webkit_script_dialog_confirm_set_confirmed(dialog, response == GTK_RESPONSE_OK);
    return TRUE;
}

}
