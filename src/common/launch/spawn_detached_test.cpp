/*
 * Starts real shells and checks what reaches them: umask, arguments, descriptors and environment.
 * Each shell writes a report file under a temporary name and renames it when done, and the test
 * polls for the final name. A last case checks the error for a program that does not exist.
 */
#include "common/launch/spawn_detached.hpp"

#include "common/own_environment.hpp"
#include "common/test_support/temp_folder.hpp"
#include "common/user_umask.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn {
namespace {

using namespace std::string_literals;

// The started shell writes what it was given into `report`, whole, once it is done.
std::string wait_for(std::filesystem::path const& report)
{
    // The shell is not a child of this process, so waitpid cannot tell when it ends; the file's
    // appearance does, within about 30 seconds.
    for (int i = 0; i < 3000 && !std::filesystem::exists(report); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(report) ? test::read_text(report) : "(nothing was written)";
}

TEST(SpawnDetached, TheProgramGetsTheUsersUmaskItsArgumentsAndNoStrayDescriptor)
{
    test::TempFolder folder;
    auto report = folder / "report.txt";
    auto part = report.string() + ".part";
    // Inherited unless the start closes it; the number is far above what the test has open.
    constexpr int STRAY = 57;
    // dup2 leaves close-on-exec off on the copy, so exec alone would pass it on.
    ASSERT_EQ(::dup2(STDERR_FILENO, STRAY), STRAY);

    // $$ is the shell's own process id, and cmdline lists its arguments with a NUL after each one.
    auto script = "{ umask; [ -e /proc/$$/fd/57 ] && echo stray || echo closed; cat /proc/$$/cmdline; } > '" + part
        + "' && mv '" + part + "' '" + report.string() + "'";
    auto old_mask = ::umask(027);
    restrict_umask();
    // After -c and the script, "zero" becomes $0. The last two show that a space and an empty
    // argument survive.
    auto started = spawn_detached("/bin/sh", { "restarted", "-c", script, "zero", "a b", "" });
    // Reads the private mask and puts the earlier one back before an assertion can leave the test.
    mode_t now = ::umask(old_mask);
    ::close(STRAY);
    ASSERT_TRUE(started) << started.error().message;
    EXPECT_EQ(now, 077U) << "the program itself stays private";
    errno = 0;
    // ECHILD means no child exists at all, whereas a running child would make waitpid answer 0.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "nothing is left to reap";
    EXPECT_EQ(errno, ECHILD);

    // The s suffix keeps the embedded NULs. Of the final two, one ends "a b" and the other ends
    // the empty argument.
    auto expected = "0027\nclosed\nrestarted\0-c\0"s + script + "\0zero\0a b\0\0"s;
    EXPECT_EQ(wait_for(report), expected);
}

TEST(SpawnDetached, TheProgramsOwnVariablesStayBehindAndTheUsersPassOn)
{
    test::TempFolder folder;
    auto report = folder / "report.txt";
    auto part = report.string() + ".part";
    ::setenv("VORN_TEST_USERS_OWN", "from the user", 1);
    set_own_variable("VORN_TEST_PROGRAMS_OWN", "from the program");
    ASSERT_STREQ(std::getenv("VORN_TEST_PROGRAMS_OWN"), "from the program") << "this process keeps it";

    // ${NAME-unset} gives "unset" only for a missing variable, so one passed on as empty would
    // show as a blank line.
    auto script = "{ echo \"${VORN_TEST_USERS_OWN-unset}\"; echo \"${VORN_TEST_PROGRAMS_OWN-unset}\"; } > '" + part + "' && mv '"
        + part + "' '" + report.string() + "'";
    auto started = spawn_detached("/bin/sh", { "sh", "-c", script });
    ASSERT_TRUE(started) << started.error().message;
    EXPECT_EQ(wait_for(report), "from the user\nunset\n");
    ::unsetenv("VORN_TEST_USERS_OWN");
    ::unsetenv("VORN_TEST_PROGRAMS_OWN");
}

TEST(SpawnDetached, AProgramThatCannotStartSaysWhy)
{
    test::TempFolder folder;
    auto missing = (folder / "missing").string();
    auto started = spawn_detached(missing, { "missing" });
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().message.find(missing), std::string::npos) << started.error().message;
}

}
}
