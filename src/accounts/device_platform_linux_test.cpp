/*
 * Checks that a machine id comes from the first usable file in an ordered list, and that the real
 * system platform answers a home folder. Each table row gets a fresh temporary folder in which its
 * files are written or left out, so no row sees the files of another. The reader has to pass over
 * a file that is missing, blank, uninitialised, not UTF-8 or too long and go on to the next.
 */
#include "accounts/device_platform.hpp"

#include "common/test_support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vorn::accounts {

using namespace vorn::test;
namespace {

TEST(DeviceMachineId, TakesTheFirstFileThatHoldsASetId)
{
    struct Case {
        char const* name;
        std::optional<std::string_view> first; // none: the file is missing
        std::optional<std::string_view> second;
        std::optional<std::string_view> expected; // none: no machine id
    };
    // The id and its line break take 33 bytes, so the text is 33 bytes over the limit although
    // trimming would leave a usable id. The row therefore shows that size is judged before
    // trimming.
    std::string const oversized = "4c4c4544003a10318052b4c04f4d3532\n" + std::string(MAX_MACHINE_ID_FILE_BYTES, ' ');
    Case const cases[] = {
        { "first file, line break trimmed", "4c4c4544003a10318052b4c04f4d3532\n", "ffffffffffffffffffffffffffffffff\n", "4c4c4544003a10318052b4c04f4d3532" },
        { "first missing", std::nullopt, "  d-bus id \n", "d-bus id" },
        { "first empty", "", "second", "second" },
        { "first only white space", " \n\t", "second", "second" },
        { "first never initialised", "uninitialized\n", "second", "second" },
        { "first not UTF-8", "\xFF\xFE", "second", "second" },
        { "first over its limit", oversized, "second", "second" },
        { "none usable", "", std::nullopt, std::nullopt },
        { "both missing", std::nullopt, std::nullopt, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::vector<std::filesystem::path> files { folder.path() / "machine-id", folder.path() / "dbus-machine-id" };
        if (c.first)
            write_text(files[0], *c.first);
        if (c.second)
            write_text(files[1], *c.second);
        auto id = read_machine_id_files(files);
        if (c.expected) {
            ASSERT_TRUE(id) << id.error().message;
            EXPECT_EQ(*id, *c.expected);
        } else {
            EXPECT_FALSE(id);
        }
    }
}

TEST(DeviceMachineId, SystemPlatformAnswersAProfileFolder)
{
    auto platform = system_device_platform();
    auto home = platform.home_dir();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->is_absolute());
}

}
}
