#include "launch_uri.hpp"

#include "common/glib_ptr.hpp"
#include "common/user_umask.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <sys/stat.h>

namespace vorn {

namespace {

void restore_user_umask(gpointer)
{
    if (auto mask = user_umask())
        ::umask(*mask);
}

}

Result<void> launch_default_for_uri(std::string const& uri)
{
    // Asked first so that a missing handler says so, instead of GIO's file fallback's "not supported".
    auto scheme = uri.substr(0, uri.find(':'));
    GObjectPtr<GAppInfo> handler(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
    if (!handler)
        return make_error(ErrorCode::NotFound, "failed to open: no application is set to open " + scheme + ": links");
    GError* raw = nullptr;
    bool launched;
    if (G_IS_DESKTOP_APP_INFO(handler.get())) {
        GList uris { const_cast<char*>(uri.c_str()), nullptr, nullptr };
        launched = g_desktop_app_info_launch_uris_as_manager(G_DESKTOP_APP_INFO(handler.get()), &uris, nullptr,
            G_SPAWN_SEARCH_PATH, restore_user_umask, nullptr, nullptr, nullptr, &raw);
    } else {
        launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw);
    }
    if (launched)
        return {};
    UniqueGError error(raw);
    return make_error(ErrorCode::NotFound, std::string("failed to open: ") + (error ? error->message : "no handler"));
}

}
