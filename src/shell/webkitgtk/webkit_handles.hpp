#pragma once

// The backend's owning handles for WebKit and libsoup types, on the one GLib handle template.

#include "common/glib_ptr.hpp"

#include <libsoup/soup.h>
#include <string>
#include <webkit2/webkit2.h>

namespace vorn::shell::gtk {

using UserScriptPtr = GlibPtr<WebKitUserScript, webkit_user_script_ref, webkit_user_script_unref>;
using UserStyleSheetPtr = GlibPtr<WebKitUserStyleSheet, webkit_user_style_sheet_ref, webkit_user_style_sheet_unref>;
using ScriptReplyPtr = GlibPtr<WebKitScriptMessageReply, webkit_script_message_reply_ref, webkit_script_message_reply_unref>;
using ApplicationInfoPtr = GlibPtr<WebKitApplicationInfo, webkit_application_info_ref, webkit_application_info_unref>;
using SoupHeadersPtr = GlibPtr<SoupMessageHeaders, soup_message_headers_ref, soup_message_headers_unref>;

// One line on standard error, flushed.
void log_error(std::string const& line);

}
