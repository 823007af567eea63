/*
 * Opens a URI with the desktop's default application through GIO. The scheme's handler is looked
 * up before the launch, and either failure comes back as NotFound with a text that starts "failed
 * to open:".
 */
#include "launch_uri.hpp"

#include <gio/gio.h>
#include <memory>

namespace vorn::services::opener {

namespace {

struct ObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};

}

Result<void> launch_default_for_uri(const std::string& uri)
{
    // Asked first so that a missing handler says so, instead of GIO's file fallback's "not supported".
    auto scheme = uri.substr(0, uri.find(':'));
    // For "tel:12345" the scheme is "tel"; a text without a colon is looked up whole.
    std::unique_ptr<GAppInfo, ObjectDeleter> handler(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
    if (!handler)
        return make_error(ErrorCode::NotFound, "failed to open: no application is set to open " + scheme + ": links");
    GError* raw = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw))
        return {};
    // The caller owns an error that GIO sets, so it is freed here once its message has been
    // copied.
    std::unique_ptr<GError, ErrorDeleter> error(raw);
    return make_error(ErrorCode::NotFound, std::string("failed to open: ") + (error ? error->message : "no handler"));
}

}
