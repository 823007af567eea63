#pragma once

#include <optional>
#include <string>

namespace vorn::shell {

struct Size {
    int width { 0 };
    int height { 0 };
};

// How the program wants one window; the backend maps it onto its toolkit.
struct WindowSettings {
    std::string label;
    std::string title;
    // A path at the asset origin ("index.html") or an absolute URL.
    std::string url;
    Size inner_size { 800, 600 };
    std::optional<Size> min_inner_size;
    bool centred { true };
    bool transparent { false };
    // Empty: the web view's own user agent.
    std::string user_agent;
    // Pages of this window may call the bridge (the embedded interface's window only).
    bool has_bridge { false };
};

}
