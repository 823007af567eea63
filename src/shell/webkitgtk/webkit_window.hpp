#pragma once

// One window of the backend: its GTK window, its web view and the signals it connected, all
// owned here and let go together. The window answers its own view's signals through the
// handlers its settings carry; bridge calls and its end it tells its owner.
//
//   auto window = WebKitWindow::create(settings, environment, owner);
//   window->start();   // shown, and its first page requested

#include "common/error.hpp"
#include "shell/app_handle.hpp"
#include "shell/backend.hpp"
#include "shell/webkitgtk/page_recovery.hpp"
#include "shell/webkitgtk/webkit_handles.hpp"
#include "shell/window_settings.hpp"

#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <string_view>

namespace vorn::shell::gtk {

class WebKitWindow;

// What a window needs of the application that owns it; called on the event-loop thread.
class WindowOwner {
public:
    virtual ~WindowOwner() = default;
    [[nodiscard]] virtual WindowOps& window_ops() = 0;
    // Answers whether the message was taken (it always is: a dropped call is let go unanswered).
    virtual void on_bridge_message(WebKitWindow& window, JSCValue* value, WebKitScriptMessageReply* reply) = 0;
    // The window is gone; the owner may destroy this object now.
    virtual void on_window_destroyed(WebKitWindow& window) = 0;
};

// The document-start scripts of a bridged window.
struct BridgeScripts {
    std::string page;
    std::string relay;
    // The services' page scripts, joined; empty when none has one.
    std::string services;
};

enum class ControlledByAutomation {
    No,
    Yes,
};

enum class FirstPaint {
    Silent,
    // A line on standard output when the first page has painted, for the benchmarks.
    Report,
};

struct WindowEnvironment {
    GtkApplication* application { nullptr };
    WebKitWebContext* context { nullptr };
    BridgeScripts const* scripts { nullptr };
    Icon const* icon { nullptr };
    bool developer_extras { false };
    std::string callback_scheme;
};

class WebKitWindow {
public:
    [[nodiscard]] static Result<std::unique_ptr<WebKitWindow>> create(WindowSettings settings, WindowEnvironment const& environment,
        WindowOwner& owner, ControlledByAutomation automation, FirstPaint first_paint);
    WebKitWindow(WebKitWindow const&) = delete;
    WebKitWindow& operator=(WebKitWindow const&) = delete;
    ~WebKitWindow();

    void start();

    [[nodiscard]] std::string const& label() const { return m_settings.label; }
    [[nodiscard]] WindowSettings const& settings() const { return m_settings; }
    // Null once the window's page stopped: its view is gone, the window shows the stop text.
    [[nodiscard]] WebKitWebView* view() const { return m_view.get(); }
    [[nodiscard]] bool stopped() const { return !m_view; }
    // A stopped window's: the address it showed when its page stopped.
    [[nodiscard]] std::string uri() const;

    // The program's own navigation, which CallbackArrival::requested reports: not for the
    // window's own recoveries.
    void load(std::string const& url);
    void evaluate(std::string const& script);
    // `arguments` (a{sv}) arrive as parameters of `body`: no script text is built from data. WebKit
    // only borrows them, so the caller keeps its reference.
    void call_function(std::string const& body, GVariant* arguments);
    void present();
    // The same request as the user's close button, not a forced destroy.
    void request_close();
    void destroy();

private:
    WebKitWindow(WindowSettings settings, WindowOwner& owner);

    void connect_signals(ControlledByAutomation automation, FirstPaint first_paint);
    gboolean on_decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    void on_create(WebKitNavigationAction* action);
    void on_load_changed(WebKitLoadEvent event);
    void follow_sender(WebKitLoadEvent event);
    void on_resource_load_started(WebKitWebResource* resource, WebKitURIRequest* request);
    [[nodiscard]] bool is_callback(std::string_view url) const;
    gboolean on_load_failed(std::string const& url);
    void report_first_paint();
    void let_page_go();

    WindowSettings m_settings;
    WindowOwner& m_owner;
    PageRecovery m_recovery;
    GObjectPtr<WebKitUserContentManager> m_content;
    GObjectPtr<WebKitWebView> m_view;
    GObjectPtr<GtkWidget> m_window;
    gulong m_first_paint { 0 };
    std::string m_stopped_at;
    // "<scheme>:" of the callbacks judged at the top-level document's failed load; empty: none.
    std::string m_callback_prefix;
    // Who sent the top-level document's current load where it is (CallbackArrival::sender), the
    // document it last committed, and the address the program last sent it to.
    std::string m_sender;
    // Held, so that no later resource can take its address.
    GObjectPtr<WebKitWebResource> m_sender_resource;
    std::string m_document;
    std::string m_requested;
    // Last, so the handlers go before the objects they were connected to.
    SignalConnections m_signals;
};

}
