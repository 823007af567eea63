#include "launch_uri.hpp"

#include "common/glib_ptr.hpp"
#include "common/own_environment.hpp"
#include "common/user_umask.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace vorn {

namespace {

void give_child_the_user_umask(gpointer) { restore_user_umask(); }

}

Result<void> launch_default_for_uri(std::string const& uri)
{
    // The handler gets a C string, which would end at the NUL: another address than the caller's.
    if (uri.find('\0') != std::string::npos)
        return make_error(ErrorCode::InvalidArgument, "failed to open: the address holds a NUL character");
    // Asked first so that a missing handler says so, instead of GIO's file fallback's "not supported".
    auto scheme = uri.substr(0, uri.find(':'));
    GObjectPtr<GAppInfo> handler(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
    if (!handler)
        return make_error(ErrorCode::NotFound, "failed to open: no application is set to open " + scheme + ": links");
    // GIO answers desktop entries here, and only their launch runs code in the child before exec; a
    // handler of any other kind would start with the program's private mask, so it is not started.
    if (!G_IS_DESKTOP_APP_INFO(handler.get()))
        return make_error(ErrorCode::Unsupported, "failed to open: the handler for " + scheme + ": links is not a desktop application");
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    for (auto const& name : own_variables())
        g_app_launch_context_unsetenv(context.get(), name.c_str());
    GError* raw = nullptr;
    GList uris { const_cast<char*>(uri.c_str()), nullptr, nullptr };
    if (g_desktop_app_info_launch_uris_as_manager(G_DESKTOP_APP_INFO(handler.get()), &uris, context.get(), G_SPAWN_SEARCH_PATH,
            give_child_the_user_umask, nullptr, nullptr, nullptr, &raw))
        return {};
    UniqueGError error(raw);
    return make_error(ErrorCode::NotFound, std::string("failed to open: ") + (error ? error->message : "no handler"));
}

}
