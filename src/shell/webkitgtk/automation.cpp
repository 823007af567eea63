/*
 * Gives WebKitGTK automation sessions the views they ask for. attach listens for sessions on the
 * context, and each session's request for a view ends in create_view, which opens the configured
 * window or an extra blank one. The hold taken at activation keeps the application running until
 * the first such request has been handled.
 */
#include "shell/webkitgtk/automation.hpp"

namespace vorn::shell::gtk {

Automation::Automation(GtkApplication* application, ShellConfig const& config, WindowRegistry& windows, FirstView first_view)
    : m_application(application)
    , m_config(config)
    , m_windows(windows)
    , m_first_view(std::move(first_view))
{
}

void Automation::attach(WebKitWebContext* context)
{
    webkit_web_context_set_automation_allowed(context, TRUE);
    // The handlers keep only a weak pointer, so a signal that comes after this object is gone does
    // nothing or gives no view. weak_from_this also needs the object to be owned by a shared_ptr
    // before attach is called.
    connect_signal<void(WebKitWebContext*, WebKitAutomationSession*)>(context, "automation-started",
        [weak = weak_from_this()](WebKitWebContext*, WebKitAutomationSession* session) {
            auto self = weak.lock();
            if (!self)
                return;
            ApplicationInfoPtr info(webkit_application_info_new());
            webkit_application_info_set_name(info.get(), self->m_config.executable_name.c_str());
            webkit_application_info_set_version(info.get(), static_cast<guint64>(self->m_config.version_major),
                static_cast<guint64>(self->m_config.version_minor), static_cast<guint64>(self->m_config.version_patch));
            webkit_automation_session_set_application_info(session, info.get());
            connect_signal<WebKitWebView*(WebKitAutomationSession*)>(session, "create-web-view", [weak](WebKitAutomationSession*) {
                auto live = weak.lock();
                return live ? live->create_view() : nullptr;
            });
        });
}

void Automation::hold_until_first_view()
{
    g_application_hold(G_APPLICATION(m_application));
    m_holding = true;
}

// Runs after every request for a view, but m_holding lets only the first one release, as each
// release must match one hold.
void Automation::release_hold()
{
    if (!m_holding)
        return;
    g_application_release(G_APPLICATION(m_application));
    m_holding = false;
}

WebKitWebView* Automation::create_view()
{
    Result<WebKitWebView*> created = make_error("no window to create");
    // Looked up at each request: while the first configured window is open, further views become
    // extra windows labelled automation-1, automation-2 and so on.
    if (!m_config.windows.empty() && !m_windows.has_window(m_config.windows.front().label)) {
        created = m_first_view();
    } else {
        WindowSettings extra;
        extra.label = "automation-" + std::to_string(++m_extra_windows);
        extra.title = extra.label;
        extra.url = "about:blank";
        extra.has_bridge = true;
        created = m_windows.open(std::move(extra), ControlledByAutomation::Yes, FirstPaint::Silent);
    }
    // Comes after the attempt, so the application is still held while the window is made, and
    // before the check, so a failed attempt does not keep it running for ever.
    release_hold();
    if (!created) {
        log_error("[Shell] automation window failed: " + created.error().message);
        return nullptr;
    }
    return *created;
}

}
