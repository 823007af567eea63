#pragma once

// The page's font stacks, as its style sheet (ui/src/index.css) sets them; a page test holds the two alike.

#include "shell/window_settings.hpp"

#include <vector>

namespace vorn::app {

inline shell::FontStack page_sans_stack()
{
    return { "--font-sans",
        { "-apple-system", "BlinkMacSystemFont", "Segoe UI", "PingFang SC", "Hiragino Sans GB", "Microsoft YaHei", "Helvetica Neue",
            "Helvetica", "Arial", "sans-serif" } };
}

inline shell::FontStack page_mono_stack()
{
    return { "--font-mono", { "ui-monospace", "SFMono-Regular", "Menlo", "Monaco", "Consolas", "Liberation Mono", "Courier New", "monospace" } };
}

inline std::vector<shell::FontStack> page_font_stacks() { return { page_sans_stack(), page_mono_stack() }; }

}
