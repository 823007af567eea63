#pragma once

// Points the process's desktop at an empty temporary home: no applications, no mime handlers,
// no session bus, no display. Tests of GIO and libnotify use it so that nothing real opens.
// GLib reads these variables once, so every test binary sets them up before its first test.

#include <filesystem>

namespace vorn::services::testing {

class IsolatedDesktop {
public:
    IsolatedDesktop();
    ~IsolatedDesktop() = default;
    IsolatedDesktop(const IsolatedDesktop&) = delete;
    IsolatedDesktop& operator=(const IsolatedDesktop&) = delete;

    [[nodiscard]] std::filesystem::path const& root() const;
};

}
