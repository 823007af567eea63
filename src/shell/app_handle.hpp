#pragma once

// The running shell as the program reaches it. Any thread may hold an AppHandle, and all it can do
// is post work; the window operations exist only inside that work (and inside window handlers),
// both on the event-loop thread.
//
//   app->post([](WindowOps& windows) { (void)windows.focus("forum"); });
//   app->post_after(std::chrono::milliseconds(300), [](WindowOps& windows) { (void)windows.close("steam_login"); });

#include "common/error.hpp"
#include "shell/window_settings.hpp"

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace vorn::shell {

// Only ever handed out on the event-loop thread, by reference, for the length of one call.
class WindowOps {
public:
    virtual ~WindowOps() = default;

    [[nodiscard]] virtual bool has_window(std::string const& label) = 0;
    [[nodiscard]] virtual Result<void> create_window(WindowSettings settings) = 0;
    [[nodiscard]] virtual Result<void> navigate(std::string const& label, std::string const& url) = 0;
    // The script's own failure is not awaited nor reported.
    [[nodiscard]] virtual Result<void> evaluate_script(std::string const& label, std::string const& script) = 0;
    // Runs `body` as a function of the page whose local variables are the members of `arguments`
    // (named as script identifiers): data reaches the page as values, exactly as given, never as
    // script text. Not awaited.
    [[nodiscard]] virtual Result<void> call_function(std::string const& label, std::string const& body, nlohmann::json const& arguments) = 0;
    [[nodiscard]] virtual Result<std::string> current_url(std::string const& label) = 0;
    [[nodiscard]] virtual Result<void> focus(std::string const& label) = 0;
    [[nodiscard]] virtual Result<void> close(std::string const& label) = 0;
    // Delivers an event to every page that listens for it.
    virtual void emit(std::string const& event, nlohmann::json const& payload) = 0;
};

class AppHandle {
public:
    virtual ~AppHandle() = default;

    // Runs `work` on the event-loop thread and does not wait for it. Work the loop never runs (it
    // has ended) is destroyed unrun.
    virtual void post(std::function<void(WindowOps&)> work) = 0;
    // The same, once `delay` has passed, on a timer of the event loop.
    virtual void post_after(std::chrono::milliseconds delay, std::function<void(WindowOps&)> work) = 0;
};

}
