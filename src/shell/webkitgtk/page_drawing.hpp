#pragma once

// Draws the page on the CPU where the only GL is a software one. The probe of the system's GL runs
// on a thread of its own while the shell starts; apply() waits for it, before the web context exists.
//
//   PageDrawingProbe drawing;   // as start-up begins
//   ...
//   drawing.apply();            // after gtk_init, before the web context

#include <future>
#include <optional>
#include <string>

namespace vorn::shell::gtk {

class PageDrawingProbe {
public:
    PageDrawingProbe();
    void apply();

private:
    bool m_user_choice;
    std::future<std::optional<std::string>> m_renderer;
};

}
