#include "shell/webkitgtk/webkit_application.hpp"

#include "runtime/task_runtime.hpp"
#include "shell/bridge_protocol.hpp"
#include "shell/bridge_script.hpp"
#include "shell/webkitgtk/end_signals.hpp"
#include "shell/webkitgtk/page_drawing.hpp"
#include "shell/webkitgtk/script_reply.hpp"
#include "shell/webkitgtk/web_context.hpp"

#include <algorithm>
#include <cstdio>

namespace vorn::shell::gtk {

void log_error(std::string const& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

namespace {

RouterParts router_parts(ShellBuilder& builder, ShellConfig const& config)
{
    return RouterParts { builder.BRIDGE_KEY(), builder.command_handler(), std::move(builder.services()), config.permissions };
}

BridgeScripts bridge_scripts(std::string const& key, CallRouter const& router)
{
    BridgeScripts scripts { build_bridge_script(key), build_bridge_relay_script(), {} };
    for (auto const& service : router.services()) {
        if (auto script = service->page_script(); !script.empty())
            scripts.services += script + "\n";
    }
    return scripts;
}

// Posted work is for an application that may be gone by the time the loop runs it.
template<class Work>
auto for_live(std::weak_ptr<WebKitApplication> weak, Work work)
{
    return [weak = std::move(weak), work = std::move(work)] {
        try {
            if (auto application = weak.lock())
                work(*application);
        } catch (...) {
            log_error("[Shell] a posted window task failed");
        }
    };
}

}

WebKitApplication::WebKitApplication(ShellBuilder builder, ShellConfig config)
    : m_setup_hook(builder.setup_hook())
    , m_config(std::move(config))
    , m_windows(*this)
    , m_router(router_parts(builder, m_config), m_windows)
    , m_scripts(bridge_scripts(builder.BRIDGE_KEY(), m_router))
{
}

tl::expected<LoopOutcome, StartupFailure> WebKitApplication::run()
{
    for (auto const& service : m_router.services()) {
        if (auto ready = service->initialise(*this); !ready)
            return tl::unexpected(StartupFailure { StartupStage::BuildApplication, std::string(service->name()) + " service: " + ready.error().message });
    }
    if (!gtk_init_check(nullptr, nullptr))
        return tl::unexpected(StartupFailure { StartupStage::SetupApplication, "no display could be opened" });
    // Only once GTK has its display: a probe opening the GL display beside it made that fail now and then.
    PageDrawingProbe drawing;
    drawing.apply();

    m_context = make_web_context(m_config);
    // No application id: a second start must run on its own, and no session bus is needed.
    m_app = GObjectPtr<GtkApplication>(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE));
    m_windows.set_environment(WindowEnvironment { m_app.get(), m_context.get(), &m_scripts, &m_config.icon, m_config.automation, m_config.callback_scheme },
        m_config.automation ? ControlledByAutomation::Yes : ControlledByAutomation::No);
    if (m_config.automation) {
        m_automation = std::make_shared<Automation>(m_app.get(), m_config, m_windows, [this] {
            auto created = open_first_window(ControlledByAutomation::Yes);
            if (created)
                (void)m_setup_hook(*this);
            return created;
        });
        m_automation->attach(m_context.get());
    }
    connect_signal<void(GtkApplication*)>(m_app.get(), "activate", [weak = weak_from_this()](GtkApplication*) {
        if (auto application = weak.lock())
            application->on_activate();
    });

    EndSignals end_signals([this] { end_loop(LoopOutcome { 0, false }); });
    char program[] = "vorn-server-browser";
    char* argv[] = { program, nullptr };
    int status = g_application_run(G_APPLICATION(m_app.get()), 1, argv);
    for (auto const& service : m_router.services())
        service->end();
    if (m_failure)
        return tl::unexpected(*m_failure);
    if (status != 0 && m_outcome.exit_code == 0)
        m_outcome.exit_code = status;
    return m_outcome;
}

void WebKitApplication::on_activate()
{
    if (m_automation) {
        // The driver asks for the first view; until then nothing may end the application.
        m_automation->hold_until_first_view();
        return;
    }
    if (auto created = open_first_window(ControlledByAutomation::No); !created) {
        m_failure = StartupFailure { StartupStage::SetupApplication, created.error().message };
        end_loop(m_outcome);
        return;
    }
    if (auto setup = m_setup_hook(*this); !setup) {
        m_failure = StartupFailure { StartupStage::SetupApplication, setup.error().message };
        end_loop(m_outcome);
    }
}

// The configured windows (there is one); the first is the one the benchmarks time.
Result<WebKitWebView*> WebKitApplication::open_first_window(ControlledByAutomation automation)
{
    Result<WebKitWebView*> first = make_error("no window to create");
    for (auto const& settings : m_config.windows) {
        auto paint = &settings == &m_config.windows.front() && g_getenv("VORN_REPORT_FIRST_PAINT") ? FirstPaint::Report : FirstPaint::Silent;
        auto created = m_windows.open(settings, automation, paint);
        if (!created)
            return created;
        if (&settings == &m_config.windows.front())
            first = created;
        // Under a driver each view is asked for on its own.
        if (automation == ControlledByAutomation::Yes)
            break;
    }
    return first;
}

void WebKitApplication::post_to_main(std::function<void()> work)
{
    invoke_on_main([work = std::move(work)] {
        try {
            work();
        } catch (...) {
            log_error("[Shell] a posted window task failed");
        }
    });
}

void WebKitApplication::post(std::function<void(WindowOps&)> work)
{
    invoke_on_main(for_live(weak_from_this(), [work = std::move(work)](WebKitApplication& application) { work(application.m_windows); }));
}

void WebKitApplication::post_after(std::chrono::milliseconds delay, std::function<void(WindowOps&)> work)
{
    // Attached to the loop's own context, which wakes for it, from whichever thread posts.
    auto milliseconds = static_cast<guint>(std::max<std::chrono::milliseconds::rep>(delay.count(), 0));
    add_timeout_once(milliseconds, for_live(weak_from_this(), [work = std::move(work)](WebKitApplication& application) { work(application.m_windows); }));
}

void WebKitApplication::spawn_blocking(std::function<void()> work) { TaskRuntime::shared().spawn_blocking(std::move(work)); }

void WebKitApplication::request_exit(int code)
{
    invoke_on_main(for_live(weak_from_this(), [code](WebKitApplication& application) { application.end_loop(LoopOutcome { code, false }); }));
}

void WebKitApplication::request_restart()
{
    invoke_on_main(for_live(weak_from_this(), [](WebKitApplication& application) { application.end_loop(LoopOutcome { 0, true }); }));
}

void WebKitApplication::end_loop(LoopOutcome outcome)
{
    m_outcome = outcome;
    m_windows.destroy_all();
    if (m_app)
        g_application_quit(G_APPLICATION(m_app.get()));
}

void WebKitApplication::on_bridge_message(WebKitWindow& window, JSCValue* value, WebKitScriptMessageReply* reply)
{
    // A dropped call's reply is let go unanswered: WebKit then hands the relay an undefined, which
    // it passes on to nobody, so the call never settles and nothing is held for it here.
    if (!jsc_value_is_string(value))
        return m_dropped.note(DropReason::NotABridgeMessage);
    UniqueGChar text(jsc_value_to_string(value));
    auto message = m_router.accept(text ? text.get() : "");
    if (!message)
        return m_dropped.note(message.error());

    auto held = std::make_shared<ScriptReply>(reply);
    Answer answer([held](CommandResult const& result) {
        invoke_on_main([held, envelope = reply_envelope(result)] { held->send(envelope); });
    });
    // The view's own URI tells which page called; nothing in the message is trusted for that.
    m_router.dispatch(std::move(*message), CallOrigin { window.label(), window.uri(), shared_from_this() }, answer);
}

}

namespace vorn::shell {

tl::expected<LoopOutcome, StartupFailure> run_event_loop(ShellBuilder builder, ShellConfig config)
{
    auto application = std::make_shared<gtk::WebKitApplication>(std::move(builder), std::move(config));
    return application->run();
}

}
