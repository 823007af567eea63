/*
 * Runs the application from start to exit: it prepares the services, the web context and the GTK
 * application, then hands control to the GTK loop until something quits it. Windows are built on
 * activation, or when a test driver asks for a view, and are then reached by label through
 * m_windows. Work from other threads enters through post_to_main. The GLib callbacks hold the
 * shell weakly, so it has to be owned by a shared_ptr before run() is called. A failure during
 * activation is kept in a member and returned once the loop has ended.
 */
#include "shell/webkitgtk/webkit_shell.hpp"

#include "shell/webkitgtk/webkit_internal.hpp"

#include "runtime/task_runtime.hpp"
#include "shell/bridge_script.hpp"
#include "shell/webkitgtk/preferred_languages.hpp"

#include <cstdio>

namespace vorn::shell::gtk {

namespace {
// The handler and both security registrations in run() have to name the same scheme, so they share
// this one.
constexpr char const* SCHEME = "vorn";
}

void log_error(std::string const& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

WebKitShell::WebKitShell(ShellBuilder builder, ShellConfig config)
    : m_builder(std::move(builder))
    , m_config(std::move(config))
{
    // The services leave the builder here, while its key, command handler and setup hook go on
    // being read from it for the rest of the run.
    m_services = std::move(m_builder.services());
    m_bridge_script = build_bridge_script(m_builder.bridge_key());
    m_bridge_relay_script = build_bridge_relay_script();
    for (auto const& service : m_services) {
        // The newline keeps one script's last line, perhaps a comment, from running into the next
        // script: "a" and "b" become "a", newline, "b", newline.
        if (auto script = service->page_script(); !script.empty())
            m_service_scripts += script + "\n";
    }
}

WebKitShell::~WebKitShell()
{
    // A burst still being counted is told all the same.
    if (m_dropped_report != 0)
        g_source_remove(m_dropped_report);
    report_dropped_calls();
}

tl::expected<LoopOutcome, StartupFailure> WebKitShell::run()
{
    // Made first, so the probe runs alongside the services' start and the wait in apply() is
    // shorter.
    PageDrawingProbe drawing;
    // The first service that fails ends the start, before a display is opened; its name leads the
    // error text.
    for (auto& service : m_services) {
        if (auto ready = service->initialise(*this); !ready)
            return tl::unexpected(StartupFailure { StartupStage::BuildApplication,
                std::string(service->name()) + " service: " + ready.error().message });
    }
    // Unlike gtk_init, this returns when there is no display instead of ending the process, so the
    // caller gets a StartupFailure.
    if (!gtk_init_check(nullptr, nullptr))
        return tl::unexpected(StartupFailure { StartupStage::SetupApplication, "no display could be opened" });
    drawing.apply();

    auto data_dir = m_config.webview_data_dir.string();
    auto cache_dir = (m_config.webview_data_dir / "cache").string();
    // Everything WebKit stores goes below the one data directory: for /d the cache is in /d/cache
    // and the cookies are in /d/cookies.sqlite.
    auto manager = GObjectPtr<WebKitWebsiteDataManager>(WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER,
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr)));
    m_context = GObjectPtr<WebKitWebContext>(webkit_web_context_new_with_website_data_manager(manager.get()));
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager.get()),
        (m_config.webview_data_dir / "cookies.sqlite").string().c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    auto* security = webkit_web_context_get_security_manager(m_context.get());
    // Lets pages on HTTPS include this scheme without mixed-content warnings; the next call allows
    // CORS requests to it.
    webkit_security_manager_register_uri_scheme_as_secure(security, SCHEME);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, SCHEME);
    // The shell owns the context and the context owns this callback, so a shared pointer here
    // would keep both alive for ever. The destroy function passed along frees the weak one.
    auto* self_ref = new std::weak_ptr<WebKitShell>(weak_from_this());
    webkit_web_context_register_uri_scheme(m_context.get(), SCHEME,
        [](WebKitURISchemeRequest* request, gpointer data) {
            auto shell = static_cast<std::weak_ptr<WebKitShell>*>(data)->lock();
            if (!shell)
                return;
            try {
                shell->on_scheme_request(request);
            } catch (...) {
                // Finished all the same, so the page's load does not hang.
                GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "the asset could not be served");
                webkit_uri_scheme_request_finish_error(request, error);
                g_error_free(error);
            }
        },
        self_ref, [](gpointer data) { delete static_cast<std::weak_ptr<WebKitShell>*>(data); });

    auto languages = preferred_languages_from_locale();
    if (!languages.empty()) {
        std::vector<char const*> list;
        // One slot more than there are languages, for the null that ends the array: two languages
        // take three. The entries point into languages, which therefore has to outlive the call.
        list.reserve(languages.size() + 1);
        for (auto const& language : languages)
            list.push_back(language.c_str());
        list.push_back(nullptr);
        webkit_web_context_set_preferred_languages(m_context.get(), list.data());
    }

    if (m_config.automation) {
        webkit_web_context_set_automation_allowed(m_context.get(), TRUE);
        // Owned by the outer signal connection, which deletes it with its closure. The
        // create-web-view handler inside only borrows it, and so is connected without a destroy
        // function.
        auto* weak = new std::weak_ptr<WebKitShell>(weak_from_this());
        g_signal_connect_data(m_context.get(), "automation-started",
            G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
                auto shell = static_cast<std::weak_ptr<WebKitShell>*>(data)->lock();
                if (!shell)
                    return;
                // The session is told the program's name and version before it can ask for a view.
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
    // A fixed argument list: GTK sees the program name only, and the real command line never
    // reaches GApplication's own option parsing.
    char* argv[] = { program, nullptr };
    // Blocks until the application quits; activate fires in here and leads to on_activate.
    int status = g_application_run(G_APPLICATION(m_app.get()), 1, argv);
    // A failure noted during activation goes before any exit code.
    if (m_failure)
        return tl::unexpected(*m_failure);
    // The loop's status only fills in for a zero: status 1 with exit code 0 gives 1, while a
    // requested exit code of 3 stays 3.
    if (status != 0 && m_outcome.exit_code == 0)
        m_outcome.exit_code = status;
    return m_outcome;
}

void WebKitShell::on_activate()
{
    if (m_config.automation) {
        // The driver asks for the first view; until then nothing may end the application.
        g_application_hold(G_APPLICATION(m_app.get()));
        // Remembered so that the first view request releases the hold once and later ones leave it
        // alone.
        m_holding = true;
        return;
    }
    // All configured windows exist before the setup hook runs, so the hook can address them by
    // label. The first failure quits, and run() returns it.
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

// Called when the driver's session wants a view. While no window is labelled main, the first
// configured window is built; otherwise the driver gets a blank bridged one with a numbered label,
// automation-1 being the first. Null tells WebKit that there is no view.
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
    // Released after the attempt to build, not before, so the application cannot end while the
    // view is still being made. A failed attempt releases it too.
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

// The pointer stays good while other windows are added, as a map does not move its entries, but
// not once this window's entry is erased.
WebKitShell::WindowRecord* WebKitShell::find(std::string const& label)
{
    auto it = m_windows.find(label);
    return it == m_windows.end() ? nullptr : &it->second;
}

// From another thread, while the loop runs, the work is queued for it. On the thread that owns the
// main context it runs at once, before this returns, so a caller there must be ready for its
// effects. The work is run once and then deleted, even if it throws.
void WebKitShell::post_to_main(std::function<void()> work)
{
    auto* heap = new std::function<void()>(std::move(work));
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            try {
                (*static_cast<std::function<void()>*>(data))();
            } catch (...) {
                // Swallowed here, since an exception must not unwind through GLib's C frames.
                log_error("[Shell] a posted window task failed");
            }
            return G_SOURCE_REMOVE;
        },
        heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool WebKitShell::has_window(std::string const& label) { return find(label) != nullptr; }

// An error from build_window passes through unchanged; on success the view pointer is dropped, as
// callers know windows by label only.
Result<void> WebKitShell::create_window(WindowSettings settings)
{
    // Under a test driver every window must be one it can see and drive.
    return build_window(std::move(settings), m_config.automation).transform([](WebKitWebView*) {});
}

// Success means that the load was asked for; a load that fails later is not reported here.
Result<void> WebKitShell::navigate(std::string const& label, std::string const& url)
{
    auto* record = find(label);
    if (!record)
        return make_error(ErrorCode::NotFound, "window " + label + " not found");
    webkit_web_view_load_uri(record->view, url.c_str());
    return {};
}

// Does not wait for the script. With no callback given, its result and any exception it throws are
// not reported.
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
    // A view that has no address yet gives an empty string, not an error.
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

// Success means only that the close was requested: GTK delivers it later from the loop, so the
// window may still be listed when this returns.
Result<void> WebKitShell::close(std::string const& label)
{
    auto* record = find(label);
    if (!record)
        return make_error(ErrorCode::NotFound, "window " + label + " not found");
    // The same request as the user's close button, not a forced destroy.
    gtk_window_close(GTK_WINDOW(record->window));
    return {};
}

void WebKitShell::emit(std::string const& event, nlohmann::json const& payload) { emit_to(std::nullopt, event, payload); }

void WebKitShell::emit_to(std::optional<std::string> const& target, std::string const& event, nlohmann::json const& payload)
{
    // Serialised once for all windows. Invalid UTF-8 is replaced, where the default would throw,
    // so a bad byte does not lose the event.
    auto payload_text = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (auto& [label, record] : m_windows) {
        if (!record.settings.has_bridge || (target && label != *target))
            continue;
        // Ending a builder uses it up, so each window starts a new one.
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
    // The outcome is written on the main thread, before quit(), so run() finds it when the loop
    // returns. The weak pointer makes a request that arrives after the shell has gone do nothing.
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
            // Differs from an exit only in the second field, which tells the caller of run() to
            // start again.
            shell->m_outcome = LoopOutcome { 0, true };
            shell->quit();
        }
    });
}

void WebKitShell::quit()
{
    // Destroying the windows first lets their web processes end cleanly.
    std::vector<GtkWidget*> windows;
    // The widgets are copied out first, so the map is not being walked while their destroy
    // handlers run.
    for (auto& [label, record] : m_windows)
        windows.push_back(record.window);
    for (auto* window : windows)
        gtk_widget_destroy(window);
    // There is no application yet if this is reached before run() has made one.
    if (m_app)
        g_application_quit(G_APPLICATION(m_app.get()));
}

}

namespace vorn::shell {

// The shell has to be made by make_shared: run() takes weak pointers to it, and without a shared
// owner they would be empty and every callback would do nothing. It is destroyed on return, which
// logs any drops still being counted.
tl::expected<LoopOutcome, StartupFailure> run_event_loop(ShellBuilder builder, ShellConfig config)
{
    auto shell = std::make_shared<gtk::WebKitShell>(std::move(builder), std::move(config));
    return shell->run();
}

}

