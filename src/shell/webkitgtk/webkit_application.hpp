#pragma once

// The application of the one backend: the GTK application and its loop, the web context, the
// windows and the page calls' way in. It is the handle the program posts to and the owner its
// windows report to; where a call goes is the shell's CallRouter.

#include "shell/backend.hpp"
#include "shell/call_router.hpp"
#include "shell/service.hpp"
#include "shell/webkitgtk/automation.hpp"
#include "shell/webkitgtk/dropped_call_log.hpp"
#include "shell/webkitgtk/window_registry.hpp"

#include <memory>
#include <optional>

namespace vorn::shell::gtk {

// One instance per run, living on the event-loop thread; only the AppHandle and ServiceHost
// members are called from other threads.
class WebKitApplication final
    : public AppHandle,
      public ServiceHost,
      public WindowOwner,
      public std::enable_shared_from_this<WebKitApplication> {
public:
    WebKitApplication(ShellBuilder builder, ShellConfig config);

    [[nodiscard]] tl::expected<LoopOutcome, StartupFailure> run();

    // AppHandle
    void post(std::function<void(WindowOps&)> work) override;
    void post_after(std::chrono::milliseconds delay, std::function<void(WindowOps&)> work) override;

    // ServiceHost
    [[nodiscard]] std::filesystem::path webview_data_dir() const override { return m_config.webview_data_dir; }
    void spawn_blocking(std::function<void()> work) override;
    void post_to_main(std::function<void()> work) override;
    void request_exit(int code) override;
    void request_restart() override;

    // WindowOwner
    [[nodiscard]] WindowOps& window_ops() override { return m_windows; }
    void on_bridge_message(WebKitWindow& window, JSCValue* value, WebKitScriptMessageReply* reply) override;
    void on_window_destroyed(WebKitWindow& window) override { m_windows.remove(window); }

private:
    void on_activate();
    [[nodiscard]] Result<WebKitWebView*> open_first_window(ControlledByAutomation automation);
    void end_loop(LoopOutcome outcome);

    SetupHook m_setup_hook;
    ShellConfig m_config;
    WindowRegistry m_windows;
    CallRouter m_router;
    BridgeScripts m_scripts;
    GObjectPtr<GtkApplication> m_app;
    GObjectPtr<WebKitWebContext> m_context;
    std::shared_ptr<Automation> m_automation;
    DroppedCallLog m_dropped;
    std::optional<StartupFailure> m_failure;
    LoopOutcome m_outcome;
};

}
