/*
 * Declares the object that ties the program, its services and the web pages together for one run.
 * The program and the services call it through the AppHandle and ServiceHost interfaces, while
 * GLib callbacks enter through the public on_ methods. Both sides work on the same label-to-window
 * map, which belongs to the main thread. The result of the run gathers in m_failure and m_outcome,
 * which run() reads after the loop has ended.
 */
#pragma once

#include "shell/backend.hpp"
#include "shell/dropped_calls.hpp"
#include "shell/service.hpp"
#include "shell/webkitgtk/gobject_ptr.hpp"

#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <optional>
#include <webkit2/webkit2.h>

namespace vorn::shell::gtk {

// The shell on GTK 3 and WebKitGTK. One instance per run, living on the event-loop thread;
// only post_to_main and the ServiceHost members are called from other threads.
class WebKitShell final
    : public AppHandle
    , public ServiceHost
    , public std::enable_shared_from_this<WebKitShell> {
public:
    WebKitShell(ShellBuilder builder, ShellConfig config);
    ~WebKitShell() override;

    // Blocks for the whole life of the application. The object must already be owned by a
    // shared_ptr.
    [[nodiscard]] tl::expected<LoopOutcome, StartupFailure> run();

    // AppHandle
    void post_to_main(std::function<void()> work) override;
    [[nodiscard]] bool has_window(std::string const& label) override;
    [[nodiscard]] Result<void> create_window(WindowSettings settings) override;
    [[nodiscard]] Result<void> navigate(std::string const& label, std::string const& url) override;
    [[nodiscard]] Result<void> evaluate_script(std::string const& label, std::string const& script) override;
    [[nodiscard]] Result<std::string> current_url(std::string const& label) override;
    [[nodiscard]] Result<void> focus(std::string const& label) override;
    [[nodiscard]] Result<void> close(std::string const& label) override;
    void emit(std::string const& event, nlohmann::json const& payload) override;

    // ServiceHost
    [[nodiscard]] std::filesystem::path webview_data_dir() const override { return m_config.webview_data_dir; }
    void spawn_blocking(std::function<void()> work) override;
    void request_exit(int code) override;
    void request_restart() override;

    // Entry points of the GLib callbacks.
    void on_activate();
    void on_window_destroyed(std::string const& label, GtkWidget* window);
    // True means the message was dealt with, which includes one that was dropped; it does not mean
    // the command succeeded.
    bool on_script_message(std::string const& label, WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply);
    gboolean on_decide_policy(std::string const& label, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    GtkWidget* on_create(std::string const& label, WebKitNavigationAction* action);
    void on_load_changed(std::string const& label, WebKitWebView* view, LoadEvent event);
    void on_scheme_request(WebKitURISchemeRequest* request);
    // Null when no window could be built.
    WebKitWebView* on_automation_create_view();

private:
    // Plain pointers that release nothing themselves; they are of use only while the window
    // exists.
    struct WindowRecord {
        GtkWidget* window { nullptr };
        WebKitWebView* view { nullptr };
        // Kept after the window is built, because emit_to reads has_bridge from it for every
        // event.
        WindowSettings settings;
    };

    // The flag marks the view as one the test driver steers.
    [[nodiscard]] Result<WebKitWebView*> build_window(WindowSettings settings, bool controlled_by_automation);
    void route_service_call(std::string const& cmd, nlohmann::json args, std::string const& label,
        std::string const& page_url, Answer const& answer);
    void handle_event_service(std::string const& command, nlohmann::json const& args, Answer const& answer);
    // To every bridged page, or only to the window with the target label.
    void emit_to(std::optional<std::string> const& target, std::string const& event, nlohmann::json const& payload);
    void open_externally(std::string const& url);
    void note_dropped_call(DropReason reason);
    void report_dropped_calls();
    void quit();
    // Null for an unknown label, which the window calls turn into a NotFound error.
    [[nodiscard]] WindowRecord* find(std::string const& label);

    ShellBuilder m_builder;
    ShellConfig m_config;
    // Taken out of the builder by the constructor, started in this order by run() and looked up by
    // name for each service call.
    std::vector<std::unique_ptr<ServicePlugin>> m_services;
    std::string m_bridge_script;
    std::string m_bridge_relay_script;
    std::string m_service_scripts;
    GObjectPtr<GtkApplication> m_app;
    GObjectPtr<WebKitWebContext> m_context;
    std::map<std::string, WindowRecord> m_windows;
    DroppedCalls m_dropped;
    // The timer that ends a burst of dropped calls; 0 while none is counted.
    guint m_dropped_report { 0 };
    // Set during activation, where nothing can be returned to run() directly; when set, it wins
    // over m_outcome.
    std::optional<StartupFailure> m_failure;
    LoopOutcome m_outcome;
    bool m_holding { false };
    // Raised before use, so labels count from 1, and never lowered, so no number comes back in a
    // run.
    int m_automation_windows { 0 };
};

}
