#include "shell/webkitgtk/webkit_internal.hpp"

#include "common/app_origin.hpp"
#include "common/launch/launch_uri.hpp"
#include "shell/navigation_policy.hpp"
#include "shell/bridge_script.hpp"
#include "shell/webkitgtk/script_dialogs.hpp"

#include <cctype>
#include <cstdio>

namespace vorn::shell::gtk {

bool url_has_scheme(std::string_view url)
{
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    for (char c : url.substr(0, colon)) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'))
            return false;
    }
    return std::isalpha(static_cast<unsigned char>(url.front()));
}

gboolean decide_policy_trampoline(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    auto* binding = static_cast<ViewBinding*>(data);
    auto shell = binding->shell.lock();
    if (!shell)
        return FALSE;
    try {
        return shell->on_decide_policy(binding->label, decision, type);
    } catch (...) {
        // Nothing may unwind into GLib; a navigation nobody could judge does not happen.
        log_error("[Shell] a navigation decision failed; the navigation is refused");
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
}

GtkWidget* create_trampoline(WebKitWebView*, WebKitNavigationAction* action, gpointer data)
{
    auto* binding = static_cast<ViewBinding*>(data);
    if (auto shell = binding->shell.lock()) {
        try {
            return shell->on_create(binding->label, action);
        } catch (...) {
            log_error("[Shell] a new-window request failed");
        }
    }
    return nullptr;
}

// A page's window.close() and a test driver's close both arrive here.
void close_trampoline(WebKitWebView* view, gpointer)
{
    if (auto* window = gtk_widget_get_toplevel(GTK_WIDGET(view)); window && gtk_widget_is_toplevel(window))
        gtk_widget_destroy(window);
}

// Benchmarks read when the main page first painted: after its load, two frames later.
void report_first_paint(WebKitWebView* view, WebKitLoadEvent event, gpointer)
{
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(report_first_paint), nullptr);
    webkit_web_view_call_async_javascript_function(view,
        "return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));", -1, nullptr, nullptr,
        nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
            GError* error = nullptr;
            if (auto* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error))
                g_object_unref(value);
            if (error)
                g_error_free(error);
            std::fprintf(stdout, "[Shell] first paint\n");
            std::fflush(stdout);
        },
        nullptr);
}

void load_changed_trampoline(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_FINISHED)
        return;
    auto* binding = static_cast<ViewBinding*>(data);
    auto shell = binding->shell.lock();
    if (!shell)
        return;
    try {
        shell->on_load_changed(binding->label, view, event == WEBKIT_LOAD_STARTED ? LoadEvent::Started : LoadEvent::Finished);
    } catch (...) {
        log_error("[Shell] a page-load handler failed");
    }
}

void destroy_trampoline(GtkWidget* widget, gpointer data)
{
    auto* binding = static_cast<ViewBinding*>(data);
    if (auto shell = binding->shell.lock())
        shell->on_window_destroyed(binding->label, widget);
}

Result<WebKitWebView*> WebKitShell::build_window(WindowSettings settings, bool controlled_by_automation)
{
    if (m_windows.contains(settings.label))
        return make_error(ErrorCode::InvalidArgument, "a window labelled " + settings.label + " exists");

    auto ucm = GObjectPtr<WebKitUserContentManager>(webkit_user_content_manager_new());
    if (settings.has_bridge) {
        // A null world is the page's own.
        auto add_script = [&](std::string const& source, char const* world) {
            auto* script = world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
                                 : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
            webkit_user_content_manager_add_script(ucm.get(), script);
            webkit_user_script_unref(script);
        };
        add_script(m_bridge_script, nullptr);
        if (!m_service_scripts.empty())
            add_script(m_service_scripts, nullptr);
        // The handler lives only in the bridge's world, whose one script runs in the top frame only:
        // a frame inside the page, whatever its origin, cannot reach the shell.
        add_script(m_bridge_relay_script, BRIDGE_WORLD_NAME.data());
        webkit_user_content_manager_register_script_message_handler_with_reply(
            ucm.get(), BRIDGE_HANDLER_NAME.data(), BRIDGE_WORLD_NAME.data());
    }

    auto* web_settings = webkit_settings_new();
    if (!settings.user_agent.empty())
        webkit_settings_set_user_agent(web_settings, settings.user_agent.c_str());
    webkit_settings_set_enable_developer_extras(web_settings, m_config.automation ? TRUE : FALSE);
    webkit_settings_set_javascript_can_access_clipboard(web_settings, FALSE);
    // Every window.open reaches `create`, which hands the link to the system and opens nothing here.
    webkit_settings_set_javascript_can_open_windows_automatically(web_settings, TRUE);
    // A page-load handler injects into each loaded document; one restored from the back-forward
    // cache would come back with the state it had when it was left, not freshly loaded.
    if (settings.handlers && settings.handlers->on_page_load)
        webkit_settings_set_enable_page_cache(web_settings, FALSE);

    auto* view_widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context.get(), "user-content-manager",
        ucm.get(), "settings", web_settings, "is-controlled-by-automation", controlled_by_automation ? TRUE : FALSE, nullptr));
    g_object_unref(web_settings);
    if (!view_widget)
        return make_error("the web view could not be created");
    auto* view = WEBKIT_WEB_VIEW(view_widget);

    auto* window = gtk_application_window_new(m_app.get());
    gtk_window_set_title(GTK_WINDOW(window), settings.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), settings.inner_size.width, settings.inner_size.height);
    if (settings.min_inner_size) {
        GdkGeometry geometry {};
        geometry.min_width = settings.min_inner_size->width;
        geometry.min_height = settings.min_inner_size->height;
        gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
    }
    if (settings.centred)
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    if (settings.transparent) {
        auto* screen = gtk_widget_get_screen(window);
        if (auto* visual = gdk_screen_get_rgba_visual(screen); visual && gdk_screen_is_composited(screen)) {
            gtk_widget_set_visual(window, visual);
            gtk_widget_set_app_paintable(window, TRUE);
            GdkRGBA clear { 0, 0, 0, 0 };
            webkit_web_view_set_background_color(view, &clear);
        }
    }
    if (!m_config.icon.rgba.empty()) {
        auto* pixbuf = gdk_pixbuf_new_from_data(m_config.icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, m_config.icon.width,
            m_config.icon.height, m_config.icon.width * 4, nullptr, nullptr);
        gtk_window_set_icon(GTK_WINDOW(window), pixbuf);
        g_object_unref(pixbuf);
    }
    gtk_container_add(GTK_CONTAINER(window), view_widget);

    auto make_binding = [&] { return new ViewBinding { weak_from_this(), settings.label, view }; };
    auto free_binding = [](gpointer data, GClosure*) { delete static_cast<ViewBinding*>(data); };
    if (settings.has_bridge) {
        auto signal = std::string("script-message-with-reply-received::") + std::string(BRIDGE_HANDLER_NAME);
        g_signal_connect_data(ucm.get(), signal.c_str(), G_CALLBACK(script_message_trampoline), make_binding(), free_binding,
            GConnectFlags(0));
    }
    g_signal_connect_data(view, "decide-policy", G_CALLBACK(decide_policy_trampoline), make_binding(), free_binding, GConnectFlags(0));
    g_signal_connect_data(view, "create", G_CALLBACK(create_trampoline), make_binding(), free_binding, GConnectFlags(0));
    g_signal_connect(view, "close", G_CALLBACK(close_trampoline), nullptr);
    if (settings.handlers && settings.handlers->on_page_load)
        g_signal_connect_data(view, "load-changed", G_CALLBACK(load_changed_trampoline), make_binding(), free_binding, GConnectFlags(0));
    if (settings.has_bridge && !controlled_by_automation) {
        g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
        // The embedded interface has no browser context menu (reload, back, inspect).
        g_signal_connect(view, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) -> gboolean {
            return TRUE;
        }),
            nullptr);
    }
    if (settings.label == "main" && g_getenv("VORN_REPORT_FIRST_PAINT"))
        g_signal_connect(view, "load-changed", G_CALLBACK(report_first_paint), nullptr);
    g_signal_connect_data(window, "destroy", G_CALLBACK(destroy_trampoline), make_binding(), free_binding, GConnectFlags(0));

    // A bare path ("index.html") is a page of the embedded interface; anything with a scheme stays as given.
    auto url = settings.url;
    if (!url_has_scheme(url))
        url = std::string(APP_ASSET_ORIGIN) + "/" + url;
    auto label = settings.label;
    m_windows.emplace(std::move(label), WindowRecord { window, view, std::move(settings) });
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(view, url.c_str());
    return view;
}

void WebKitShell::on_window_destroyed(std::string const& label, GtkWidget* window)
{
    auto it = m_windows.find(label);
    if (it != m_windows.end() && it->second.window == window)
        m_windows.erase(it);
}

gboolean WebKitShell::on_decide_policy(std::string const& label, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    char const* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string url = uri ? uri : "";
    if (label != "main") {
        auto* record = find(label);
        auto handlers = record ? record->settings.handlers : nullptr;
        if (!handlers)
            return FALSE;
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            if (handlers->on_new_window)
                handlers->on_new_window(*this, url);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (handlers->allow_navigation && !handlers->allow_navigation(*this, url)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }
    auto verdict = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
        ? decide_main_new_window(url)
        : decide_main_navigation(url, m_config.automation ? AutomationMode::On : AutomationMode::Off);
    if (verdict == NavigationDecision::Allow)
        return FALSE;
    webkit_policy_decision_ignore(decision);
    if (verdict == NavigationDecision::OpenExternally)
        open_externally(url);
    return TRUE;
}

GtkWidget* WebKitShell::on_create(std::string const& label, WebKitNavigationAction* action)
{
    char const* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string url = uri ? uri : "";
    if (label == "main") {
        if (decide_main_new_window(url) == NavigationDecision::OpenExternally)
            open_externally(url);
    } else if (auto* record = find(label); record && record->settings.handlers && record->settings.handlers->on_new_window) {
        record->settings.handlers->on_new_window(*this, url);
    }
    // No page opens a window of its own; window.open answers null.
    return nullptr;
}

void WebKitShell::on_load_changed(std::string const& label, WebKitWebView* view, LoadEvent event)
{
    auto* record = find(label);
    if (!record || record->view != view || !record->settings.handlers || !record->settings.handlers->on_page_load)
        return;
    char const* uri = webkit_web_view_get_uri(view);
    // Copied: the handler may close its own window.
    auto handlers = record->settings.handlers;
    handlers->on_page_load(*this, label, event, uri ? uri : "");
}

void WebKitShell::open_externally(std::string const& url)
{
    // The address may carry a secret; say only what failed.
    if (auto opened = launch_default_for_uri(url); !opened)
        log_error("[Shell] no handler could open a link: " + opened.error().message);
}

}
