#include "shell/webkitgtk/callback_scheme.hpp"

#include "shell/webkitgtk/webkit_handles.hpp"

namespace vorn::shell::gtk {

namespace {

void refuse(WebKitURISchemeRequest* request, gpointer)
{
    // Cancelled: the engine shows no error page for it, and a frame's load ends quietly.
    UniqueGError error(g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, "a callback address is never loaded"));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

}

void register_callback_scheme(WebKitWebContext* context, std::string const& scheme)
{
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), refuse, nullptr, nullptr);
}

}
