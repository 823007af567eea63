#pragma once

#include <webkit2/webkit2.h>

namespace vorn::shell::gtk {

// alert() and confirm() as native dialogs; run to their end inside the signal so confirm() stays synchronous.
gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer);

}
