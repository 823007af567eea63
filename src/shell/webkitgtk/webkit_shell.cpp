#include "shell/webkitgtk/webkit_shell.hpp"

#include "common/app_origin.hpp"
#include "runtime/task_runtime.hpp"
#include "shell/bridge_protocol.hpp"
#include "shell/bridge_script.hpp"
#include "shell/navigation_policy.hpp"
#include "shell/webkitgtk/preferred_languages.hpp"
#include "shell/webkitgtk/script_dialogs.hpp"

#include <cctype>
#include <cstdio>
#include <libsoup/soup.h>

namespace vorn::shell::gtk {

namespace {

constexpr char const* SCHEME = "vorn";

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

void log_error(std::string const& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

struct ViewBinding {
    std::weak_ptr<WebKitShell> shell;
    std::string label;
    WebKitWebView* view;
};

gboolean script_message_trampoline(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data)
{
    auto* binding = static_cast<ViewBinding*>(data);
    if (auto shell = binding->shell.lock())
        return shell->on_script_message(binding->label, binding->view, value, reply) ? TRUE : FALSE;
    return FALSE;
}

gboolean decide_policy_trampoline(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    auto* binding = static_cast<ViewBinding*>(data);
    if (auto shell = binding->shell.lock())
        return shell->on_decide_policy(binding->label, decision, type);
    return FALSE;
}

GtkWidget* create_trampoline(WebKitWebView*, WebKitNavigationAction* action, gpointer data)
{
    auto* binding = static_cast<ViewBinding*>(data);
    if (auto shell = binding->shell.lock())
        return shell->on_create(binding->label, action);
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
    if (auto shell = binding->shell.lock())
        shell->on_load_changed(binding->label, view, event == WEBKIT_LOAD_STARTED ? LoadEvent::Started : LoadEvent::Finished);
}

void destroy_trampoline(GtkWidget* widget, gpointer data)
{
    auto* binding = static_cast<ViewBinding*>(data);
    if (auto shell = binding->shell.lock())
        shell->on_window_destroyed(binding->label, widget);
}

}

WebKitShell::WebKitShell(ShellBuilder builder, ShellConfig config)
    : m_builder(std::move(builder))
    , m_config(std::move(config))
{
    m_services = std::move(m_builder.services());
    m_bridge_script = build_bridge_script(m_builder.bridge_key());
    for (auto const& service : m_services) {
        if (auto script = service->page_script(); !script.empty())
            m_service_scripts += script + "\n";
    }
}

WebKitShell::~WebKitShell()
{
    for (auto* reply : m_unanswered)
        webkit_script_message_reply_unref(reply);
}

tl::expected<LoopOutcome, StartupFailure> WebKitShell::run()
{
    for (auto& service : m_services) {
        if (auto ready = service->initialise(*this); !ready)
            return tl::unexpected(StartupFailure { StartupStage::BuildApplication,
                std::string(service->name()) + " service: " + ready.error().message });
    }
    if (!gtk_init_check(nullptr, nullptr))
        return tl::unexpected(StartupFailure { StartupStage::SetupApplication, "no display could be opened" });

    auto data_dir = m_config.webview_data_dir.string();
    auto cache_dir = (m_config.webview_data_dir / "cache").string();
    auto manager = GObjectPtr<WebKitWebsiteDataManager>(WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER,
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr)));
    m_context = GObjectPtr<WebKitWebContext>(webkit_web_context_new_with_website_data_manager(manager.get()));
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager.get()),
        (m_config.webview_data_dir / "cookies.sqlite").string().c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    auto* security = webkit_web_context_get_security_manager(m_context.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, SCHEME);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, SCHEME);
    auto* self_ref = new std::weak_ptr<WebKitShell>(weak_from_this());
    webkit_web_context_register_uri_scheme(m_context.get(), SCHEME,
        [](WebKitURISchemeRequest* request, gpointer data) {
            if (auto shell = static_cast<std::weak_ptr<WebKitShell>*>(data)->lock())
                shell->on_scheme_request(request);
        },
        self_ref, [](gpointer data) { delete static_cast<std::weak_ptr<WebKitShell>*>(data); });

    auto languages = preferred_languages_from_locale();
    if (!languages.empty()) {
        std::vector<char const*> list;
        for (auto const& language : languages)
            list.push_back(language.c_str());
        list.push_back(nullptr);
        webkit_web_context_set_preferred_languages(m_context.get(), list.data());
    }

    if (m_config.automation) {
        webkit_web_context_set_automation_allowed(m_context.get(), TRUE);
        auto* weak = new std::weak_ptr<WebKitShell>(weak_from_this());
        g_signal_connect_data(m_context.get(), "automation-started",
            G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
                auto shell = static_cast<std::weak_ptr<WebKitShell>*>(data)->lock();
                if (!shell)
                    return;
                auto* info = webkit_application_info_new();
                webkit_application_info_set_name(info, shell->m_config.executable_name.c_str());
                webkit_application_info_set_version(info, static_cast<guint64>(shell->m_config.version_major),
                    static_cast<guint64>(shell->m_config.version_minor), static_cast<guint64>(shell->m_config.version_patch));
                webkit_automation_session_set_application_info(session, info);
                webkit_application_info_unref(info);
                g_signal_connect(session, "create-web-view",
                    G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) -> WebKitWebView* {
                        auto s = static_cast<std::weak_ptr<WebKitShell>*>(d)->lock();
                        return s ? s->on_automation_create_view() : nullptr;
                    }),
                    data);
            }),
            weak, [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<WebKitShell>*>(data); }, GConnectFlags(0));
    }

    // No application id: a second start must run on its own, and no session bus is needed.
    m_app = GObjectPtr<GtkApplication>(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE));
    auto* activate_ref = new std::weak_ptr<WebKitShell>(weak_from_this());
    g_signal_connect_data(m_app.get(), "activate", G_CALLBACK(+[](GtkApplication*, gpointer data) {
        if (auto shell = static_cast<std::weak_ptr<WebKitShell>*>(data)->lock())
            shell->on_activate();
    }),
        activate_ref, [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<WebKitShell>*>(data); }, GConnectFlags(0));

    char program[] = "vorn-server-browser";
    char* argv[] = { program, nullptr };
    int status = g_application_run(G_APPLICATION(m_app.get()), 1, argv);
    if (m_failure)
        return tl::unexpected(*m_failure);
    if (status != 0 && m_outcome.exit_code == 0)
        m_outcome.exit_code = status;
    return m_outcome;
}

void WebKitShell::on_activate()
{
    if (m_config.automation) {
        // The driver asks for the first view; until then nothing may end the application.
        g_application_hold(G_APPLICATION(m_app.get()));
        m_holding = true;
        return;
    }
    for (auto const& settings : m_config.windows) {
        if (auto created = build_window(settings, false); !created) {
            m_failure = StartupFailure { StartupStage::SetupApplication, created.error().message };
            quit();
            return;
        }
    }
    if (auto setup = m_builder.setup_hook()(*this); !setup) {
        m_failure = StartupFailure { StartupStage::SetupApplication, setup.error().message };
        quit();
    }
}

WebKitWebView* WebKitShell::on_automation_create_view()
{
    Result<WebKitWebView*> created = make_error("no window to create");
    if (!m_windows.contains("main") && !m_config.windows.empty()) {
        created = build_window(m_config.windows.front(), true);
        if (created)
            (void)m_builder.setup_hook()(*this);
    } else {
        WindowSettings extra;
        extra.label = "automation-" + std::to_string(++m_automation_windows);
        extra.title = extra.label;
        extra.url = "about:blank";
        extra.has_bridge = true;
        created = build_window(std::move(extra), true);
    }
    if (m_holding) {
        g_application_release(G_APPLICATION(m_app.get()));
        m_holding = false;
    }
    if (!created) {
        log_error("[Shell] automation window failed: " + created.error().message);
        return nullptr;
    }
    return *created;
}

Result<WebKitWebView*> WebKitShell::build_window(WindowSettings settings, bool controlled_by_automation)
{
    if (m_windows.contains(settings.label))
        return make_error(ErrorCode::InvalidArgument, "a window labelled " + settings.label + " exists");

    auto ucm = GObjectPtr<WebKitUserContentManager>(webkit_user_content_manager_new());
    if (settings.has_bridge) {
        auto add_script = [&](std::string const& source) {
            auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
            webkit_user_content_manager_add_script(ucm.get(), script);
            webkit_user_script_unref(script);
        };
        add_script(m_bridge_script);
        if (!m_service_scripts.empty())
            add_script(m_service_scripts);
        webkit_user_content_manager_register_script_message_handler_with_reply(ucm.get(), BRIDGE_HANDLER_NAME.data(), nullptr);
    }

    auto* web_settings = webkit_settings_new();
    if (!settings.user_agent.empty())
        webkit_settings_set_user_agent(web_settings, settings.user_agent.c_str());
    webkit_settings_set_enable_developer_extras(web_settings, m_config.automation ? TRUE : FALSE);
    webkit_settings_set_javascript_can_access_clipboard(web_settings, FALSE);
    // Every window.open reaches `create`, which hands the link to the system and opens nothing here.
    webkit_settings_set_javascript_can_open_windows_automatically(web_settings, TRUE);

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

bool WebKitShell::on_script_message(std::string const& label, WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply)
{
    if (!jsc_value_is_string(value))
        return false;
    UniqueGChar text(jsc_value_to_string(value));
    auto message = parse_bridge_message(text.get());
    if (!message || !bridge_key_matches(m_builder.bridge_key(), message->key)) {
        log_error("[Bridge] dropped a page call that did not carry this run's bridge key");
        m_unanswered.push_back(webkit_script_message_reply_ref(reply));
        return true;
    }

    // The view's own URI tells which page called; nothing in the message is trusted for that.
    char const* uri = webkit_web_view_get_uri(view);
    std::string page_url = uri ? uri : "";
    auto* context = static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(value)));
    auto* held = webkit_script_message_reply_ref(reply);
    std::weak_ptr<WebKitShell> weak = weak_from_this();
    Answer answer([weak, context, held](CommandResult result) {
        auto envelope = reply_envelope(result);
        auto deliver = [context, held, envelope = std::move(envelope)] {
            auto* reply_value = jsc_value_new_string(context, envelope.c_str());
            webkit_script_message_reply_return_value(held, reply_value);
            g_object_unref(reply_value);
            webkit_script_message_reply_unref(held);
            g_object_unref(context);
        };
        if (auto shell = weak.lock())
            shell->post_to_main(std::move(deliver));
    });

    if (parse_service_key(message->cmd)) {
        auto* args = std::get_if<nlohmann::json>(&message->args);
        route_service_call(message->cmd, args ? *args : nlohmann::json::object(), label, page_url, answer);
        return true;
    }
    auto name = message->cmd;
    PageCall call { std::move(message->cmd), std::move(message->args), label, page_url, shared_from_this(), answer };
    if (!m_builder.command_handler()(std::move(call)))
        answer(make_error(ErrorCode::NotFound, "Command " + name + " not found"));
    return true;
}

void WebKitShell::route_service_call(
    std::string const& cmd, nlohmann::json args, std::string const& label, std::string const& page_url, Answer answer)
{
    auto key = parse_service_key(cmd);
    std::vector<int> scopes;
    if (m_config.permissions) {
        auto allowed = m_config.permissions->check(cmd, label, page_url);
        if (!allowed) {
            answer(tl::unexpected(allowed.error()));
            return;
        }
        scopes = std::move(*allowed);
    } else {
        answer(make_error(ErrorCode::NotAllowed, "Command " + cmd + " not allowed by ACL"));
        return;
    }
    if (key->group == "event") {
        handle_event_service(key->command, args, answer);
        return;
    }
    for (auto& service : m_services) {
        if (service->name() == key->group) {
            service->handle(ServiceCall { key->command, std::move(args), label, page_url, std::move(scopes) },
                [answer](Result<nlohmann::json> result) { answer(std::move(result)); });
            return;
        }
    }
    answer(make_error(ErrorCode::Unsupported, "Command " + cmd + " is not supported on this platform"));
}

void WebKitShell::handle_event_service(std::string const& command, nlohmann::json const& args, Answer const& answer)
{
    // Listeners live in the page; the shell delivers every event to every bridged page.
    if (command == "listen" || command == "unlisten") {
        answer(nlohmann::json(nullptr));
        return;
    }
    if (command == "emit" || command == "emit_to") {
        auto event = args.value("event", std::string());
        if (event.empty()) {
            answer(make_error(ErrorCode::InvalidArgument, "event name missing"));
            return;
        }
        emit(event, args.contains("payload") ? args["payload"] : nlohmann::json(nullptr));
        answer(nlohmann::json(nullptr));
        return;
    }
    answer(make_error(ErrorCode::Unsupported, "Command plugin:event|" + command + " is not supported on this platform"));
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
    GError* raw = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) {
        UniqueGError error(raw);
        // The address may carry a secret; say only what failed.
        log_error(std::string("[Shell] no handler could open a link: ") + (error ? error->message : "unknown error"));
    }
}

void WebKitShell::on_scheme_request(WebKitURISchemeRequest* request)
{
    char const* path = webkit_uri_scheme_request_get_path(request);
    AssetResponse asset;
    if (m_config.assets)
        asset = m_config.assets->serve(path ? path : "/");
    auto* bytes = g_bytes_new(asset.body.data(), asset.body.size());
    auto* stream = g_memory_input_stream_new_from_bytes(bytes);
    auto* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset.body.size()));
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, asset.media_type.c_str());
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    if (asset.content_security_policy)
        soup_message_headers_append(headers, "Content-Security-Policy", asset.content_security_policy->c_str());
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

WebKitShell::WindowRecord* WebKitShell::find(std::string const& label)
{
    auto it = m_windows.find(label);
    return it == m_windows.end() ? nullptr : &it->second;
}

void WebKitShell::post_to_main(std::function<void()> work)
{
    auto* heap = new std::function<void()>(std::move(work));
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            try {
                (*static_cast<std::function<void()>*>(data))();
            } catch (...) {
                log_error("[Shell] a posted window task failed");
            }
            return G_SOURCE_REMOVE;
        },
        heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool WebKitShell::has_window(std::string const& label) { return find(label) != nullptr; }

Result<void> WebKitShell::create_window(WindowSettings settings)
{
    // Under a test driver every window must be one it can see and drive.
    return build_window(std::move(settings), m_config.automation).transform([](WebKitWebView*) {});
}

Result<void> WebKitShell::navigate(std::string const& label, std::string const& url)
{
    auto* record = find(label);
    if (!record)
        return make_error(ErrorCode::NotFound, "window " + label + " not found");
    webkit_web_view_load_uri(record->view, url.c_str());
    return {};
}

Result<void> WebKitShell::evaluate_script(std::string const& label, std::string const& script)
{
    auto* record = find(label);
    if (!record)
        return make_error(ErrorCode::NotFound, "window " + label + " not found");
    // The length, not a terminator: a script may carry a NUL inside a string literal.
    webkit_web_view_evaluate_javascript(
        record->view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
    return {};
}

Result<std::string> WebKitShell::current_url(std::string const& label)
{
    auto* record = find(label);
    if (!record)
        return make_error(ErrorCode::NotFound, "window " + label + " not found");
    char const* uri = webkit_web_view_get_uri(record->view);
    return std::string(uri ? uri : "");
}

Result<void> WebKitShell::focus(std::string const& label)
{
    auto* record = find(label);
    if (!record)
        return make_error(ErrorCode::NotFound, "window " + label + " not found");
    gtk_window_present(GTK_WINDOW(record->window));
    return {};
}

Result<void> WebKitShell::close(std::string const& label)
{
    auto* record = find(label);
    if (!record)
        return make_error(ErrorCode::NotFound, "window " + label + " not found");
    // The same request as the user's close button, not a forced destroy.
    gtk_window_close(GTK_WINDOW(record->window));
    return {};
}

void WebKitShell::emit(std::string const& event, nlohmann::json const& payload)
{
    auto payload_text = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (auto& [label, record] : m_windows) {
        if (!record.settings.has_bridge)
            continue;
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&builder, "{sv}", "name", g_variant_new_string(event.c_str()));
        g_variant_builder_add(&builder, "{sv}", "payload", g_variant_new_string(payload_text.c_str()));
        // Data travels as arguments; no script text is built from it.
        webkit_web_view_call_async_javascript_function(record.view,
            "if (window.__VORN_IPC__) window.__VORN_IPC__.emitEvent(name, payload);", -1,
            g_variant_builder_end(&builder), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

void WebKitShell::spawn_blocking(std::function<void()> work) { TaskRuntime::shared().spawn_blocking(std::move(work)); }

void WebKitShell::request_exit(int code)
{
    post_to_main([weak = weak_from_this(), code] {
        if (auto shell = weak.lock()) {
            shell->m_outcome = LoopOutcome { code, false };
            shell->quit();
        }
    });
}

void WebKitShell::request_restart()
{
    post_to_main([weak = weak_from_this()] {
        if (auto shell = weak.lock()) {
            shell->m_outcome = LoopOutcome { 0, true };
            shell->quit();
        }
    });
}

void WebKitShell::quit()
{
    // Destroying the windows first lets their web processes end cleanly.
    std::vector<GtkWidget*> windows;
    for (auto& [label, record] : m_windows)
        windows.push_back(record.window);
    for (auto* window : windows)
        gtk_widget_destroy(window);
    if (m_app)
        g_application_quit(G_APPLICATION(m_app.get()));
}

}

namespace vorn::shell {

tl::expected<LoopOutcome, StartupFailure> run_event_loop(ShellBuilder builder, ShellConfig config)
{
    auto shell = std::make_shared<gtk::WebKitShell>(std::move(builder), std::move(config));
    return shell->run();
}

}
