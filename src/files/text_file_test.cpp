/*
 * Tests the export's write by its results: the names it accepts, the bytes and mode of the file it
 * leaves, and the error text of each refusal. The tests write in temporary folders, and
 * ChosenPaths has to remember a path first, because a path not remembered there is refused. The
 * mask test changes a setting of the whole process and puts the old mask back at its end.
 */
#include "files/text_file.hpp"

#include "common/test_support/temp_folder.hpp"
#include "common/user_umask.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vorn::files {

using namespace vorn::test;
namespace {

using namespace std::string_literals;

// Only the last component counts: dir.json/f is refused for its f, and f.json/ for the empty name
// after the slash.
TEST(WriteTextFile, JsonExtension)
{
    struct Case {
        char const* path;
        bool json;
    };
    Case const cases[] = {
        { "/home/u/tamel_favorites_2024-05-01.json", true },
        { "/home/u/F.JSON", true },
        { "/home/u/f.Json", true },
        { "/home/u/archive.tar.json", true },
        { "relative.json", true },
        { "/home/u/f.json.txt", false },
        { "/home/u/f", false },
        { "/home/u/.json", false },
        { "/home/u/f.", false },
        { "/home/u/..", false },
        { "/home/u/dir.json/f", false },
        { "/home/u/f.json/", false },
        { "/home/u/f.jsonx", false },
        { "", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(has_json_extension(c.path), c.json);
    }
}

TEST(WriteTextFile, WritesExactlyTheChosenPath)
{
    TempFolder folder;
    auto path = (folder / "Favorites.JSON").string();
    ChosenPaths chosen;
    chosen.remember(path);
    auto text = "{\n  \"favorites\": [\n    \"127.0.0.1:27015\"\n  ],\n  \"exportedAt\": \"2024-05-01T10:00:00.000Z\"\n}"s;
    ASSERT_TRUE(write_text_file(path, text, chosen));
    EXPECT_EQ(read_text(path), text);

    // The second text is shorter than the first, so bytes left over from the first would show.
    ASSERT_TRUE(write_text_file(path, "[]", chosen));
    EXPECT_EQ(read_text(path), "[]");
    // A single name in the folder also means that no temporary stayed behind and that the name's
    // case was kept.
    EXPECT_EQ(names_in(folder.path()), "Favorites.JSON");
}

// As the program runs: start-up has made the process's own mask private, and an export is the
// user's file all the same.
TEST(WriteTextFile, NewFilesTakeTheUsersUmaskAndReplacedFilesKeepTheirMode)
{
    struct Case {
        mode_t user_mask;
        unsigned fresh;
    };
    // A new file gets 0666 less the mask's bits: 027 takes group write and all rights of others,
    // which leaves 0640.
    Case const cases[] = { { 022, 0644 }, { 077, 0600 }, { 027, 0640 }, { 002, 0664 } };
    auto old_mask = ::umask(022);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.user_mask);
        TempFolder folder;
        auto fresh = (folder / "fresh.json").string();
        auto kept = (folder / "kept.json").string();
        write_text(kept, "old");
        // 0640 differs from what the masks 022, 077 and 002 give a new file, so a mode taken from
        // the mask would show.
        std::filesystem::permissions(kept, std::filesystem::perms(0640));
        ChosenPaths chosen;
        chosen.remember(fresh);
        chosen.remember(kept);
        ::umask(c.user_mask);
        // Has to follow the umask call, as the mask in force at this point is the one new files
        // must honour.
        restrict_umask();
        auto fresh_written = write_text_file(fresh, "[]", chosen);
        auto kept_written = write_text_file(kept, "[]", chosen);
        // umask returns the mask it replaces, which is how the test reads it; setting 077 changes
        // nothing when the check holds.
        EXPECT_EQ(::umask(077), 077U) << "the process stays private";
        ASSERT_TRUE(fresh_written) << fresh_written.error().message;
        ASSERT_TRUE(kept_written) << kept_written.error().message;
        EXPECT_EQ(permission_bits(fresh), c.fresh);
        EXPECT_EQ(permission_bits(kept), 0640U);
        EXPECT_EQ(read_text(fresh), "[]");
    }
    ::umask(old_mask);
}

TEST(WriteTextFile, Refusals)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.json");
    // Takes a std::string, so the name with a NUL in it arrives whole.
    auto inside = [&](std::string const& name) { return (folder / name).string(); };
    struct Case {
        std::string path;
        bool chosen;
        std::string expected;
    };
    Case const cases[] = {
        { inside("f.json.txt"), true, "Only .json files are allowed" },
        { inside("noext"), true, "Only .json files are allowed" },
        { inside(".json"), true, "Only .json files are allowed" },
        { "relative/f.json", true, "Failed to write file: the path is not absolute" },
        { inside("nul\0x.json"s), true, "Failed to write file: the path contains a NUL byte" },
        { inside("never-chosen.json"), false, "Failed to write file: the path was not chosen in the save dialog" },
        { "/etc/../" + inside("f.json"), false, "Failed to write file: the path was not chosen in the save dialog" },
        { inside("folder.json"), true, "Failed to write file: Is a directory" },
        { inside("missing/f.json"), true, "Failed to write file: No such file or directory" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        ChosenPaths chosen;
        if (c.chosen)
            chosen.remember(c.path);
        auto written = write_text_file(c.path, "[]", chosen);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message, c.expected);
    }
    // Nothing was written and no folder was made.
    EXPECT_EQ(names_in(folder.path()), "folder.json");
    EXPECT_TRUE(std::filesystem::is_empty(folder / "folder.json"));
}

}
}
