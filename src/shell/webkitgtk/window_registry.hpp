#pragma once

// The open windows by label, and the window operations the program reaches them by (posted work
// and window handlers, on the event-loop thread). Events go to the bridged windows from here too.
//
// A window whose page stopped runs nothing: an operation that would navigate or show it replaces
// it with a new window of its own settings, as if it had been closed first, so the user gets a
// working window whose ends are counted anew.

#include "shell/app_handle.hpp"
#include "shell/call_router.hpp"
#include "shell/webkitgtk/webkit_window.hpp"

#include <map>
#include <memory>
#include <string>

namespace vorn::shell::gtk {

class WindowRegistry final
    : public WindowOps,
      public EventSink {
public:
    explicit WindowRegistry(WindowOwner& owner);

    // Set once the web context exists; `automation` marks every window the program creates as
    // one a test driver controls.
    void set_environment(WindowEnvironment environment, ControlledByAutomation automation);

    [[nodiscard]] Result<WebKitWebView*> open(WindowSettings settings, ControlledByAutomation automation, FirstPaint first_paint);
    void remove(WebKitWindow& window);
    // Destroying the windows before the loop ends lets their web processes end cleanly.
    void destroy_all();

    // WindowOps
    [[nodiscard]] bool has_window(std::string const& label) override;
    [[nodiscard]] Result<void> create_window(WindowSettings settings) override;
    [[nodiscard]] Result<void> navigate(std::string const& label, std::string const& url) override;
    [[nodiscard]] Result<void> evaluate_script(std::string const& label, std::string const& script) override;
    [[nodiscard]] Result<void> call_function(std::string const& label, std::string const& body, nlohmann::json const& arguments) override;
    [[nodiscard]] Result<std::string> current_url(std::string const& label) override;
    [[nodiscard]] Result<void> focus(std::string const& label) override;
    [[nodiscard]] Result<void> close(std::string const& label) override;
    void emit(std::string const& event, nlohmann::json const& payload) override;

    // EventSink
    void emit_to(std::optional<std::string> const& target, std::string const& event, nlohmann::json const& payload) override;

private:
    enum class StartAt {
        Beginning,
        LastAddress,
    };

    [[nodiscard]] Result<WebKitWindow*> find(std::string const& label);
    [[nodiscard]] Result<WebKitWindow*> replace(WebKitWindow& stopped, std::string url);
    // The window of `label`; a stopped one replaced by a new one starting at its start page or
    // at the address it showed.
    [[nodiscard]] Result<WebKitWindow*> running(std::string const& label, StartAt start);

    WindowOwner& m_owner;
    WindowEnvironment m_environment;
    ControlledByAutomation m_automation { ControlledByAutomation::No };
    std::map<std::string, std::unique_ptr<WebKitWindow>> m_windows;
};

}
