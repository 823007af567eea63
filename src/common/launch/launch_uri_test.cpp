/*
 * Launches a real script through GIO and checks the umask it received, along with two addresses
 * that must be refused. The fixture builds a small desktop out of temporary files and points the
 * XDG variables at it, which has to happen before the first GIO lookup. The script answers through
 * a report file that the test polls for.
 */
#include "common/launch/launch_uri.hpp"

#include "common/test_support/temp_folder.hpp"
#include "common/user_umask.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace vorn {
namespace {

// A desktop with one handler, for an x-vorn-test: scheme, that writes the umask it was started with.
// GLib reads these folders once, so this binary has no other test that touches GIO.
class LaunchUriTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto apps = m_home / "data";
        std::filesystem::create_directories(apps / "applications");
        std::filesystem::create_directories(m_home / "config");
        m_report = m_home / "umask.txt";
        auto script = m_home / "handler.sh";
        // The script writes to a ".part" file and renames it, so a report that exists is already
        // complete.
        test::write_text(script, "#!/bin/sh\numask > \"" + m_report.string() + ".part\" && mv \"" + m_report.string() + ".part\" \"" + m_report.string() + "\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The x-scheme-handler MIME type ties the entry to the scheme, and %u is where GIO puts
        // the address.
        test::write_text(apps / "applications" / "vorn-test-handler.desktop",
            "[Desktop Entry]\nType=Application\nName=Test handler\nExec=" + script.string() + " %u\n"
                                                                                              "MimeType=x-scheme-handler/x-vorn-test;\n");
        test::write_text(m_home / "config" / "mimeapps.list",
            "[Default Applications]\nx-scheme-handler/x-vorn-test=vorn-test-handler.desktop\n");
        ::setenv("XDG_DATA_HOME", apps.c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (m_home / "none").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (m_home / "none").c_str(), 1);
        ::setenv("GIO_USE_VFS", "local", 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    test::TempFolder m_home;
    std::filesystem::path m_report;
};

TEST_F(LaunchUriTest, TheLaunchedHandlerGetsTheUsersUmaskNotThePrivateOne)
{
    ::umask(022);
    // From here the process runs with 077, while the 022 set above is remembered as the user's
    // mask for the child.
    restrict_umask();
    ASSERT_EQ(user_umask(), std::optional<mode_t>(022));

    auto launched = launch_default_for_uri("x-vorn-test:hello");
    ASSERT_TRUE(launched) << launched.error().message;
    // The launch returns without waiting for the script, so this polls for up to 3000 x 10 ms,
    // about 30 seconds.
    for (int i = 0; i < 3000 && !std::filesystem::exists(m_report); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(m_report));
    EXPECT_EQ(test::read_text(m_report), "0022\n");

    // umask() tells the current mask only by replacing it, here with 0.
    mode_t now = ::umask(0);
    EXPECT_EQ(now, 077u) << "the program itself stays private";
}

TEST_F(LaunchUriTest, ASchemeWithoutHandlerSaysSo)
{
    auto launched = launch_default_for_uri("x-vorn-none:hello");
    ASSERT_FALSE(launched);
    EXPECT_EQ(launched.error().message, "failed to open: no application is set to open x-vorn-none: links");
}

// The s suffix keeps the bytes after the NUL; a plain literal would arrive as "x-vorn-test:a" and
// pass the check.
TEST_F(LaunchUriTest, AnAddressWithANulIsRefusedNotCutShort)
{
    using namespace std::string_literals;
    // "x-vorn-test:a" has a handler; the text after the NUL would never reach it.
    auto launched = launch_default_for_uri("x-vorn-test:a\0b"s);
    ASSERT_FALSE(launched);
    EXPECT_EQ(launched.error().message, "failed to open: the address holds a NUL character");
}

}
}
