/*
 * Builds one temporary home per process and points the environment at it before main runs. Every
 * IsolatedDesktop is only a view of that home, so files left by one test are visible to later ones
 * in the same binary. The folder is removed when the process ends.
 */
#include "isolated_desktop.hpp"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vorn::services::testing {

namespace {

// One home for the whole process, set up before main: GLib caches the folders on first use.
struct Home {
    Home()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-desktop-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        for (char const* sub : { "data", "config", "cache", "runtime", "none" })
            std::filesystem::create_directories(root / sub);
        // The XDG specification demands a runtime folder that only its owner can access.
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root / "none").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (root / "none").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "none" / "bus").string()).c_str(), 1);
        ::setenv("GIO_USE_VFS", "local", 1);
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("GTK_USE_PORTAL");
        ::unsetenv("BROWSER");
    }
    ~Home()
    {
        // Removal errors are dropped, as throwing from a destructor at exit would terminate the
        // process.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // A copy would delete the same folder a second time, possibly while the other was still in
    // use.
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    std::filesystem::path root;
};

std::filesystem::path const& isolated_home()
{
    // Built on first use, so another file's static initialiser that calls in earlier gets the same
    // home.
    static Home const home;
    return home.root;
}

// Nothing reads this; its initialiser forces the setup during static initialisation.
[[maybe_unused]] auto const& early = isolated_home();

}

IsolatedDesktop::IsolatedDesktop()
{
    (void)isolated_home();
}

std::filesystem::path const& IsolatedDesktop::root() const
{
    return isolated_home();
}

}
