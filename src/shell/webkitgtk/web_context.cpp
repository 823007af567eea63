/*
 * Builds the web context that the views share. The data manager comes first because the context
 * takes its storage folders from it at creation; cookies, URI schemes and languages are then set
 * before the context is handed out, so no page loads without them.
 */
#include "shell/webkitgtk/web_context.hpp"

#include "shell/webkitgtk/asset_scheme.hpp"
#include "shell/webkitgtk/callback_scheme.hpp"
#include "shell/webkitgtk/preferred_languages.hpp"

#include <vector>

namespace vorn::shell::gtk {

GObjectPtr<WebKitWebContext> make_web_context(ShellConfig const& config)
{
    auto data_dir = config.webview_data_dir.string();
    auto cache_dir = (config.webview_data_dir / "cache").string();
    GObjectPtr<WebKitWebsiteDataManager> manager(WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER,
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr)));
    GObjectPtr<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(manager.get()));
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager.get()),
        (config.webview_data_dir / "cookies.sqlite").string().c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    register_asset_scheme(context.get(), config.assets);
    // An empty callback scheme means none is registered.
    if (!config.callback_scheme.empty())
        register_callback_scheme(context.get(), config.callback_scheme);

    auto languages = preferred_languages_from_locale();
    if (!languages.empty()) {
        std::vector<char const*> list;
        // One slot more than the languages, for the null that ends the list. The entries point
        // into the strings of `languages`, which must stay unchanged until the call below.
        list.reserve(languages.size() + 1);
        for (auto const& language : languages)
            list.push_back(language.c_str());
        list.push_back(nullptr);
        webkit_web_context_set_preferred_languages(context.get(), list.data());
    }
    return context;
}

}
