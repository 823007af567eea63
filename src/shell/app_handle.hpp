#pragma once

// What commands ask of the running shell. Every member may be called from any thread:
// window work is posted to the event-loop thread and not awaited.

#include "common/error.hpp"
#include "shell/window_settings.hpp"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace vorn::shell {

class AppHandle {
public:
    virtual ~AppHandle() = default;

    virtual void post_to_main(std::function<void()> work) = 0;

    // The rest must run on the event-loop thread (inside post_to_main).
    [[nodiscard]] virtual bool has_window(std::string const& label) = 0;
    [[nodiscard]] virtual Result<void> create_window(WindowSettings settings) = 0;
    [[nodiscard]] virtual Result<void> navigate(std::string const& label, std::string const& url) = 0;
    // The script's own failure is not awaited nor reported.
    [[nodiscard]] virtual Result<void> evaluate_script(std::string const& label, std::string const& script) = 0;
    [[nodiscard]] virtual Result<std::string> current_url(std::string const& label) = 0;
    [[nodiscard]] virtual Result<void> focus(std::string const& label) = 0;
    [[nodiscard]] virtual Result<void> close(std::string const& label) = 0;
    // Delivers an event to every page that listens for it.
    virtual void emit(std::string const& event, nlohmann::json const& payload) = 0;
};

}
