#include "shell/webkitgtk/webkit_window.hpp"

#include "common/app_origin.hpp"
#include "shell/bridge_script.hpp"
#include "shell/fonts/fontconfig_catalogue.hpp"
#include "shell/webkitgtk/page_storage.hpp"
#include "shell/webkitgtk/script_dialogs.hpp"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

namespace vorn::shell::gtk {

namespace {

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

std::string request_uri(WebKitNavigationAction* action)
{
    char const* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return uri ? uri : "";
}

// A null world is the page's own.
void add_document_start_script(WebKitUserContentManager* content, std::string const& source, char const* world)
{
    UserScriptPtr script(world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
                               : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(content, script.get());
}

// The page's font stacks, narrowed, for the window's own pages only.
void add_font_stacks(WebKitUserContentManager* content, WindowSettings const& settings)
{
    if (settings.font_stacks.empty() || url_has_scheme(settings.url))
        return;
    auto sheet = fonts::root_font_style_sheet(settings.font_stacks, fonts::FontconfigCatalogue::load());
    if (sheet.empty())
        return;
    auto own_pages = std::string(APP_ASSET_ORIGIN) + "/*";
    char const* allow[] = { own_pages.c_str(), nullptr };
    UserStyleSheetPtr style(webkit_user_style_sheet_new(
        sheet.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_STYLE_LEVEL_AUTHOR, allow, nullptr));
    webkit_user_content_manager_add_style_sheet(content, style.get());
}

GObjectPtr<WebKitUserContentManager> make_content_manager(WindowSettings const& settings, BridgeScripts const& scripts)
{
    GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
    add_font_stacks(content.get(), settings);
    if (!settings.has_bridge)
        return content;
    add_document_start_script(content.get(), scripts.page, nullptr);
    if (!scripts.services.empty())
        add_document_start_script(content.get(), scripts.services, nullptr);
    // The handler lives only in the bridge's world, whose one script runs in the top frame only:
    // a frame inside the page, whatever its origin, cannot reach the shell.
    add_document_start_script(content.get(), scripts.relay, BRIDGE_WORLD_NAME.data());
    webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), BRIDGE_HANDLER_NAME.data(), BRIDGE_WORLD_NAME.data());
    return content;
}

GObjectPtr<WebKitSettings> make_web_settings(WindowSettings const& settings, bool developer_extras)
{
    GObjectPtr<WebKitSettings> web_settings(webkit_settings_new());
    if (!settings.user_agent.empty())
        webkit_settings_set_user_agent(web_settings.get(), settings.user_agent.c_str());
    webkit_settings_set_enable_developer_extras(web_settings.get(), developer_extras ? TRUE : FALSE);
    webkit_settings_set_javascript_can_access_clipboard(web_settings.get(), FALSE);
    // Every window.open reaches `create`, which hands the link to the system and opens nothing here.
    webkit_settings_set_javascript_can_open_windows_automatically(web_settings.get(), TRUE);
    // A page-load handler injects into each loaded document; one restored from the back-forward
    // cache would come back with the state it had when it was left, not freshly loaded.
    if (settings.handlers && settings.handlers->on_page_load)
        webkit_settings_set_enable_page_cache(web_settings.get(), FALSE);
    return web_settings;
}

std::optional<Colour> first_colour(WindowSettings const& settings, WebKitWebContext* context)
{
    if (settings.stored_background && !url_has_scheme(settings.url)) {
        auto const& stored = *settings.stored_background;
        if (auto text = stored_page_item(context, APP_ASSET_ORIGIN, stored.key); text && stored.colour_of) {
            if (auto colour = stored.colour_of(*text))
                return colour;
        }
    }
    return settings.background;
}

// The toolkit draws the window before the view has drawn anything, and the view its own white
// before its page has: both in the page's colour instead.
void paint_background(GtkWindow* window, WebKitWebView* view, Colour colour)
{
    auto channel = [](unsigned char value) { return value / 255.0; };
    GdkRGBA rgba { channel(colour.red), channel(colour.green), channel(colour.blue), 1 };
    webkit_web_view_set_background_color(view, &rgba);
    auto css = "window { background-color: rgb(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + ","
        + std::to_string(colour.blue) + "); }";
    GObjectPtr<GtkCssProvider> provider(gtk_css_provider_new());
    if (gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr))
        gtk_style_context_add_provider(
            gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(provider.get()), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void shape_window(GtkWindow* window, WebKitWebView* view, WindowSettings const& settings, WebKitWebContext* context, Icon const* icon)
{
    gtk_window_set_title(window, settings.title.c_str());
    gtk_window_set_default_size(window, settings.inner_size.width, settings.inner_size.height);
    if (settings.min_inner_size) {
        GdkGeometry geometry {};
        geometry.min_width = settings.min_inner_size->width;
        geometry.min_height = settings.min_inner_size->height;
        gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    }
    if (settings.centred)
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    bool see_through = false;
    if (settings.transparent) {
        auto* widget = GTK_WIDGET(window);
        auto* screen = gtk_widget_get_screen(widget);
        if (auto* visual = gdk_screen_get_rgba_visual(screen); visual && gdk_screen_is_composited(screen)) {
            gtk_widget_set_visual(widget, visual);
            gtk_widget_set_app_paintable(widget, TRUE);
            GdkRGBA clear { 0, 0, 0, 0 };
            webkit_web_view_set_background_color(view, &clear);
            see_through = true;
        }
    }
    if (!see_through) {
        if (auto background = first_colour(settings, context))
            paint_background(window, view, *background);
    }
    if (icon && !icon->rgba.empty()) {
        GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(
            icon->rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon->width, icon->height, icon->width * 4, nullptr, nullptr));
        gtk_window_set_icon(window, pixbuf.get());
    }
}

}

WebKitWindow::WebKitWindow(WindowSettings settings, WindowOwner& owner)
    : m_settings(std::move(settings))
    , m_owner(owner)
    , m_recovery(m_settings.label, m_settings.has_bridge ? Reload::Replay : Reload::Afresh)
{
}

WebKitWindow::~WebKitWindow() { m_signals.disconnect_all(); }

Result<std::unique_ptr<WebKitWindow>> WebKitWindow::create(WindowSettings settings, WindowEnvironment const& environment,
    WindowOwner& owner, ControlledByAutomation automation, FirstPaint first_paint)
{
    std::unique_ptr<WebKitWindow> window(new WebKitWindow(std::move(settings), owner));
    auto const& wanted = window->m_settings;
    window->m_content = make_content_manager(wanted, *environment.scripts);
    auto web_settings = make_web_settings(wanted, environment.developer_extras);
    window->m_view = ref_sink(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", environment.context, "user-content-manager",
        window->m_content.get(), "settings", web_settings.get(), "is-controlled-by-automation",
        automation == ControlledByAutomation::Yes ? TRUE : FALSE, nullptr)));
    if (!window->m_view)
        return make_error("the web view could not be created");
    window->m_window = GObjectPtr<GtkWidget>::ref(gtk_application_window_new(environment.application));
    shape_window(GTK_WINDOW(window->m_window.get()), window->m_view.get(), wanted, environment.context, environment.icon);
    gtk_container_add(GTK_CONTAINER(window->m_window.get()), GTK_WIDGET(window->m_view.get()));
    if (wanted.handlers && wanted.handlers->on_callback && !environment.callback_scheme.empty())
        window->m_callback_prefix = environment.callback_scheme + ":";
    window->connect_signals(automation, first_paint);
    return window;
}

void WebKitWindow::connect_signals(ControlledByAutomation automation, FirstPaint first_paint)
{
    auto* view = m_view.get();
    if (m_settings.has_bridge) {
        auto signal = std::string("script-message-with-reply-received::") + std::string(BRIDGE_HANDLER_NAME);
        m_signals.connect<gboolean(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*)>(m_content.get(), signal.c_str(),
            [this](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply) -> gboolean {
                try {
                    m_owner.on_bridge_message(*this, value, reply);
                } catch (...) {
                    // Nothing may unwind into GLib; the call itself has been answered by then.
                    log_error("[Bridge] a page call failed while it was handed on");
                }
                return TRUE;
            });
    }
    m_signals.connect<gboolean(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType)>(view, "decide-policy",
        [this](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) -> gboolean {
            try {
                return on_decide_policy(decision, type);
            } catch (...) {
                // A navigation nobody could judge does not happen.
                log_error("[Shell] a navigation decision failed; the navigation is refused");
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
        });
    m_signals.connect<GtkWidget*(WebKitWebView*, WebKitNavigationAction*)>(view, "create",
        [this](WebKitWebView*, WebKitNavigationAction* action) -> GtkWidget* {
            try {
                on_create(action);
            } catch (...) {
                log_error("[Shell] a new-window request failed");
            }
            // No page opens a window of its own; window.open answers null.
            return nullptr;
        });
    if (!m_callback_prefix.empty()) {
        m_signals.connect<gboolean(WebKitWebView*, WebKitLoadEvent, gchar*, GError*)>(
            view, "load-failed", [this](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*) -> gboolean {
                try {
                    return on_load_failed(uri ? uri : "");
                } catch (...) {
                    log_error("[Shell] a callback could not be judged");
                    return TRUE;
                }
            });
        m_signals.connect<void(WebKitWebView*, WebKitLoadEvent)>(view, "load-changed", [this](WebKitWebView*, WebKitLoadEvent event) {
            try {
                follow_sender(event);
            } catch (...) {
                // A sender that could not be kept is no sender: the callback is refused.
                m_sender.clear();
            }
        });
        m_signals.connect<void(WebKitWebView*, WebKitWebResource*, WebKitURIRequest*)>(
            view, "resource-load-started", [this](WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest* request) {
                try {
                    on_resource_load_started(resource, request);
                } catch (...) {
                    m_sender.clear();
                }
            });
    }
    m_signals.connect<void(WebKitWebView*, WebKitWebProcessTerminationReason)>(view, "web-process-terminated",
        [this](WebKitWebView* ended, WebKitWebProcessTerminationReason reason) {
            try {
                if (m_recovery.page_ended(GTK_WINDOW(m_window.get()), ended, reason) == PageEnd::Stop)
                    let_page_go();
            } catch (...) {
                log_error("[Shell] a window could not answer the end of its page");
            }
        });
    // A page's window.close() and a test driver's close both arrive here.
    m_signals.connect<void(WebKitWebView*)>(view, "close", [this](WebKitWebView*) { destroy(); });
    if (m_settings.handlers && m_settings.handlers->on_page_load) {
        m_signals.connect<void(WebKitWebView*, WebKitLoadEvent)>(view, "load-changed", [this](WebKitWebView*, WebKitLoadEvent event) {
            try {
                on_load_changed(event);
            } catch (...) {
                log_error("[Shell] a page-load handler failed");
            }
        });
    }
    if (m_settings.has_bridge && automation == ControlledByAutomation::No) {
        m_signals.connect<gboolean(WebKitWebView*, WebKitScriptDialog*)>(
            view, "script-dialog", [](WebKitWebView* dialog_view, WebKitScriptDialog* dialog) { return on_script_dialog(dialog_view, dialog, nullptr); });
        // The embedded interface has no browser context menu (reload, back, inspect).
        m_signals.connect<gboolean(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*)>(
            view, "context-menu", [](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*) -> gboolean { return TRUE; });
    }
    if (first_paint == FirstPaint::Report) {
        m_first_paint = m_signals.connect<void(WebKitWebView*, WebKitLoadEvent)>(view, "load-changed", [this](WebKitWebView*, WebKitLoadEvent event) {
            if (event == WEBKIT_LOAD_FINISHED)
                report_first_paint();
        });
    }
    m_signals.connect<void(GtkWidget*)>(m_window.get(), "destroy", [this](GtkWidget*) { m_owner.on_window_destroyed(*this); });
}

void WebKitWindow::start()
{
    // A bare path ("index.html") is a page of the embedded interface; anything with a scheme stays as given.
    auto url = m_settings.url;
    if (!url_has_scheme(url))
        url = std::string(APP_ASSET_ORIGIN) + "/" + url;
    gtk_widget_show_all(m_window.get());
    m_requested = url;
    webkit_web_view_load_uri(m_view.get(), url.c_str());
}

std::string WebKitWindow::uri() const
{
    if (!m_view)
        return m_stopped_at;
    char const* uri = webkit_web_view_get_uri(m_view.get());
    return uri ? uri : "";
}

// Nothing reaches a stopped window's page: it has none.
void WebKitWindow::load(std::string const& url)
{
    m_requested = url;
    if (m_view)
        webkit_web_view_load_uri(m_view.get(), url.c_str());
}

void WebKitWindow::evaluate(std::string const& script)
{
    if (!m_view)
        return;
    // The length, not a terminator: a script may carry a NUL inside a string literal.
    webkit_web_view_evaluate_javascript(
        m_view.get(), script.data(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
}

void WebKitWindow::call_function(std::string const& body, GVariant* arguments)
{
    if (!m_view)
        return;
    webkit_web_view_call_async_javascript_function(
        m_view.get(), body.data(), static_cast<gssize>(body.size()), arguments, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void WebKitWindow::present() { gtk_window_present(GTK_WINDOW(m_window.get())); }

// A view kept aside would still load what it is sent to, out of sight, and answer for it.
void WebKitWindow::let_page_go()
{
    m_stopped_at = uri();
    m_signals.disconnect_from(m_view.get());
    m_signals.disconnect_from(m_content.get());
    m_first_paint = 0;
    // Let go once the engine has finished telling of the end: the view is in its signal now.
    g_idle_add_full(
        G_PRIORITY_DEFAULT, [](gpointer) { return G_SOURCE_REMOVE; }, m_view.release(), g_object_unref);
}

void WebKitWindow::request_close() { gtk_window_close(GTK_WINDOW(m_window.get())); }

void WebKitWindow::destroy() { gtk_widget_destroy(m_window.get()); }

gboolean WebKitWindow::on_decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    // Copied: a handler may close its own window.
    auto handlers = m_settings.handlers;
    if (!handlers)
        return FALSE;
    auto url = request_uri(webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        if (handlers->on_new_window)
            handlers->on_new_window(m_owner.window_ops(), url);
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // Judged in on_load_failed, where a frame's navigation never arrives.
    if (is_callback(url))
        return FALSE;
    if (handlers->allow_navigation && !handlers->allow_navigation(m_owner.window_ops(), url)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

void WebKitWindow::on_create(WebKitNavigationAction* action)
{
    auto handlers = m_settings.handlers;
    if (handlers && handlers->on_new_window)
        handlers->on_new_window(m_owner.window_ops(), request_uri(action));
}

void WebKitWindow::on_load_changed(WebKitLoadEvent event)
{
    if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_FINISHED)
        return;
    auto handlers = m_settings.handlers;
    auto label = m_settings.label;
    handlers->on_page_load(m_owner.window_ops(), label, event == WEBKIT_LOAD_STARTED ? LoadEvent::Started : LoadEvent::Finished, uri());
}

bool WebKitWindow::is_callback(std::string_view url) const { return !m_callback_prefix.empty() && url.starts_with(m_callback_prefix); }

// The load events are the top-level document's only; a page's navigation leaves the view's address
// on the document that started it until the new one commits.
void WebKitWindow::follow_sender(WebKitLoadEvent event)
{
    switch (event) {
    case WEBKIT_LOAD_STARTED:
    case WEBKIT_LOAD_FINISHED:
        // A failure reported outside a load has no sender.
        m_sender.clear();
        m_sender_resource.reset();
        break;
    case WEBKIT_LOAD_REDIRECTED:
        // A redirect into the callback keeps the address it came from.
        if (auto* main = webkit_web_view_get_main_resource(m_view.get()); main && main == m_sender_resource.get()) {
            if (char const* now = webkit_web_resource_get_uri(main); now && !is_callback(now))
                m_sender = now;
        }
        break;
    case WEBKIT_LOAD_COMMITTED:
        m_document = uri();
        break;
    }
}

// The view's main resource is the top-level document's, never a frame's, and its first request is
// the load's first address: where a frame sent the window, too, which the load events never name.
void WebKitWindow::on_resource_load_started(WebKitWebResource* resource, WebKitURIRequest* request)
{
    if (resource != webkit_web_view_get_main_resource(m_view.get()))
        return;
    char const* first = webkit_uri_request_get_uri(request);
    std::string address = first ? first : "";
    // Straight to the callback: the document that showed started it.
    m_sender = is_callback(address) ? m_document : std::move(address);
    m_sender_resource = GObjectPtr<WebKitWebResource>::ref(resource);
}

// The engine reports a failed load for the view's top-level document only, never for a frame's;
// a callback's load always fails, its scheme handler refusing every request.
gboolean WebKitWindow::on_load_failed(std::string const& url)
{
    if (!is_callback(url))
        return FALSE;
    // Only the load followed from its first request, and only when that very load reached the
    // callback: one the engine stopped before, as it stops some of a frame's bounces, does not.
    auto* main = webkit_web_view_get_main_resource(m_view.get());
    char const* reached = main ? webkit_web_resource_get_uri(main) : nullptr;
    bool followed = main && main == m_sender_resource.get() && reached && url == reached;
    // Copied: a handler may close its own window.
    auto handlers = m_settings.handlers;
    handlers->on_callback(m_owner.window_ops(), CallbackArrival { url, followed ? m_sender : std::string(), m_requested });
    // No error page: the window stays on the page it showed.
    return TRUE;
}

// Benchmarks read when the first page painted: after its load, two frames later.
void WebKitWindow::report_first_paint()
{
    m_signals.disconnect(m_view.get(), std::exchange(m_first_paint, 0));
    webkit_web_view_call_async_javascript_function(
        m_view.get(),
        "return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));", -1, nullptr, nullptr,
        nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
            GError* raw = nullptr;
            GObjectPtr<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &raw));
            UniqueGError error(raw);
            std::fprintf(stdout, "[Shell] first paint\n");
            std::fflush(stdout);
        },
        nullptr);
}

}
