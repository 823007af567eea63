#pragma once

// Only under a test driver (--automation): WebKitWebDriver's session names the application, asks
// for every view it drives, and until its first view nothing may end the application.

#include "shell/backend.hpp"
#include "shell/webkitgtk/window_registry.hpp"

#include <functional>
#include <memory>

namespace vorn::shell::gtk {

class Automation : public std::enable_shared_from_this<Automation> {
public:
    // `first_view` opens the configured window the first time a view is asked for.
    using FirstView = std::function<Result<WebKitWebView*>()>;

    Automation(GtkApplication* application, ShellConfig const& config, WindowRegistry& windows, FirstView first_view);

    // Allows automation on the context and answers the sessions it starts.
    void attach(WebKitWebContext* context);
    // At activation, in place of opening the configured windows.
    void hold_until_first_view();

private:
    WebKitWebView* create_view();
    void release_hold();

    GtkApplication* m_application;
    ShellConfig const& m_config;
    WindowRegistry& m_windows;
    FirstView m_first_view;
    bool m_holding { false };
    int m_extra_windows { 0 };
};

}
