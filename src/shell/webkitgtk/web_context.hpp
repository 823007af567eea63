#pragma once

// The one web context of the run: its profile folder (storage and cookies), the asset scheme and
// the desktop's preferred languages.

#include "shell/backend.hpp"
#include "shell/webkitgtk/webkit_handles.hpp"

namespace vorn::shell::gtk {

[[nodiscard]] GObjectPtr<WebKitWebContext> make_web_context(ShellConfig const& config);

}
