// An export writes the file its path names: through symbolic links, and into every name of a file
// with several hard links.
#include "files/text_file.hpp"

#include "common/test_support/child_report.hpp"
#include "common/test_support/temp_folder.hpp"
#include "common/user_umask.hpp"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace vorn::files {

using namespace vorn::test;
namespace {

namespace fs = std::filesystem;

// Inode numbers tell these apart: a rename puts another inode under the name, a truncating write
// keeps the old one. None goes with the cases that must fail.
enum class Route {
    Replaced, // a new file renamed over the old one
    InPlace, // the same file, truncated and written
    None,
};

// Follows links, as stat does, so a link and the file it ends in give the same number. A path that
// leads nowhere gives 0, which the checks below take as no file yet.
ino_t inode_of(fs::path const& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Searches subfolders too, because the file a link ends in may lie in one of them, as
// other/notes.txt does. Linked folders are not entered, which is the iterator's default.
bool holds_temporaries(fs::path const& folder)
{
    for (auto const& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".vorn-"))
            return true;
    return false;
}

// Every case gets a folder of its own, in which layout builds the files before the write. The
// links, the leftovers and the error are checked in all cases; text, mode and inode only where a
// file was written.
TEST(WriteTextFile, WritesThroughLinksToTheFileThePathNames)
{
    struct Case {
        char const* what;
        std::function<void(fs::path const&)> layout;
        char const* chosen;
        char const* error; // "" when the write succeeds
        // A null pointer marks a write that must fail and leave the folder's names as they were.
        char const* written; // the file that then holds the new text, followed from the folder
        Route route;
        std::vector<char const*> links; // names that must still be links afterwards
        std::vector<char const*> same_file; // further names that must show the new text
        unsigned mode; // of the written file
    };
    // The mode is set after the file exists, so the umask cannot take bits from it.
    auto file = [](fs::path const& path, mode_t mode) {
        write_text(path, "old");
        fs::permissions(path, fs::perms(mode));
    };
    Case const cases[] = {
        { "link beside its target",
            [&](fs::path const& d) {
                file(d / "target.json", 0640);
                fs::create_symlink("target.json", d / "link.json");
            },
            "link.json", "", "target.json", Route::Replaced, { "link.json" }, {}, 0640 },
        { "absolute link into another folder",
            [&](fs::path const& d) {
                fs::create_directory(d / "other");
                // The target need not end in .json: the rule is applied to the chosen name,
                // link.json.
                file(d / "other" / "notes.txt", 0600);
                fs::create_symlink(d / "other" / "notes.txt", d / "link.json");
            },
            "link.json", "", "other/notes.txt", Route::Replaced, { "link.json" }, {}, 0600 },
        { "chain of links through a linked folder",
            [&](fs::path const& d) {
                fs::create_directory(d / "real");
                fs::create_directory_symlink("real", d / "folder");
                file(d / "real" / "c.json", 0644);
                // a.json leads to folder/b.json, which is real/b.json by way of the linked folder,
                // and that one leads to real/c.json.
                fs::create_symlink("folder/b.json", d / "a.json");
                fs::create_symlink("../real/c.json", d / "real" / "b.json");
            },
            "a.json", "", "real/c.json", Route::Replaced, { "a.json", "folder", "real/b.json" }, {}, 0644 },
        { "dangling link creates its target",
            [&](fs::path const& d) { fs::create_symlink("new.json", d / "link.json"); },
            "link.json", "", "new.json", Route::Replaced, { "link.json" }, {}, 0644 },
        { "dangling chain creates the last target",
            [&](fs::path const& d) {
                // c.json is not made here, so the write has to go through both links and create
                // it, with 0666 less the mask 022 giving 0644.
                fs::create_symlink("b.json", d / "a.json");
                fs::create_symlink("c.json", d / "b.json");
            },
            "a.json", "", "c.json", Route::Replaced, { "a.json", "b.json" }, {}, 0644 },
        { "dangling link into a missing folder",
            [&](fs::path const& d) { fs::create_symlink("nowhere/x.json", d / "link.json"); },
            "link.json", "Failed to write file: No such file or directory", nullptr, Route::None, { "link.json" }, {}, 0 },
        { "hard link",
            [&](fs::path const& d) {
                file(d / "a.json", 0640);
                // A rename over a.json would leave b.json with the old text, so a file with two
                // names has to be written in place.
                fs::create_hard_link(d / "a.json", d / "b.json");
            },
            "a.json", "", "a.json", Route::InPlace, {}, { "b.json" }, 0640 },
        { "link to a file with two names",
            [&](fs::path const& d) {
                file(d / "a.json", 0644);
                fs::create_hard_link(d / "a.json", d / "b.json");
                fs::create_symlink("a.json", d / "link.json");
            },
            "link.json", "", "a.json", Route::InPlace, { "link.json" }, { "b.json" }, 0644 },
        { "loop of links",
            [&](fs::path const& d) {
                fs::create_symlink("b.json", d / "a.json");
                fs::create_symlink("a.json", d / "b.json");
            },
            "a.json", "Failed to write file: Too many levels of symbolic links", nullptr, Route::None, { "a.json", "b.json" }, {}, 0 },
        { "link to a folder",
            [&](fs::path const& d) {
                fs::create_directory(d / "dir");
                fs::create_symlink("dir", d / "link.json");
            },
            "link.json", "Failed to write file: Is a directory", nullptr, Route::None, { "link.json" }, {}, 0 },
        { "plain file", [&](fs::path const& d) { file(d / "f.json", 0604); }, "f.json", "", "f.json", Route::Replaced, {}, {}, 0604 },
    };
    // As the program runs: its own mask private, the user's 022.
    auto old_mask = ::umask(022);
    // Called while 022 is in force: the modes expected of new files follow that mask and not the
    // private one set here.
    restrict_umask();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.layout(folder.path());
        auto chosen = (folder / c.chosen).string();
        ChosenPaths allowed;
        allowed.remember(chosen);
        auto names_before = names_in(folder.path());
        auto inode_before = c.written ? inode_of(folder / c.written) : 0;

        auto result = write_text_file(chosen, "[\"127.0.0.1:27015\"]", allowed);

        EXPECT_EQ(result ? "" : result.error().message, c.error);
        for (auto const* link : c.links)
            EXPECT_TRUE(fs::is_symlink(folder / link)) << link << " is no longer a link";
        EXPECT_FALSE(holds_temporaries(folder.path()));
        if (!c.written) {
            EXPECT_EQ(names_in(folder.path()), names_before);
            continue;
        }
        auto written = folder / c.written;
        EXPECT_EQ(read_text(written), "[\"127.0.0.1:27015\"]");
        // Read by the chosen name as well, which shows that the links still lead to the new text.
        EXPECT_EQ(read_text(chosen), "[\"127.0.0.1:27015\"]");
        EXPECT_EQ(permission_bits(written), c.mode);
        for (auto const* name : c.same_file) {
            EXPECT_EQ(read_text(folder / name), "[\"127.0.0.1:27015\"]") << name;
            EXPECT_EQ(inode_of(folder / name), inode_of(written)) << name;
        }
        if (c.route == Route::InPlace) {
            EXPECT_EQ(inode_of(written), inode_before) << "written in place";
        }
        // Old and new file exist side by side until the rename, so their inode numbers must
        // differ. A target that did not exist before has no number to compare.
        if (c.route == Route::Replaced && inode_before != 0) {
            EXPECT_NE(inode_of(written), inode_before) << "replaced through a temporary";
        }
    }
    ::umask(old_mask);
}

// A file size limit makes the write fail part-way, as a full disk would.
TEST(WriteTextFile, AFailedWriteThroughALinkLosesNothing)
{
    struct Case {
        char const* what;
        std::function<void(fs::path const&)> layout;
        char const* target; // the file the link ends in
        char const* left; // what it then holds; nullptr: it is not there
    };
    Case const cases[] = {
        { "link to a file",
            [](fs::path const& d) {
                write_text(d / "target.json", "old");
                fs::create_symlink("target.json", d / "link.json");
            },
            "target.json", "old" },
        { "dangling link", [](fs::path const& d) { fs::create_symlink("target.json", d / "link.json"); }, "target.json", nullptr },
    };
    // The text is twice this long, 128 bytes, so the write runs into the limit after its start.
    constexpr rlim_t LIMIT = 64;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.layout(folder.path());
        auto chosen = (folder / "link.json").string();
        ChosenPaths allowed;
        allowed.remember(chosen);
        // The size limit and the ignored signal belong to the whole process, and a lowered hard
        // limit cannot be raised again by an ordinary user, so a child takes them on. With the
        // signal at its default the child would be killed instead of seeing an error.
        auto report = report_from_child([&]() -> std::optional<std::string> {
            (void)::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit {
                LIMIT, LIMIT
            };
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return std::nullopt;
            auto written = write_text_file(chosen, std::string(2 * LIMIT, 'x'), allowed);
            return written ? std::string() : written.error().message;
        });
        ASSERT_TRUE(report);
        EXPECT_EQ(*report, "Failed to write file: File too large");
        EXPECT_TRUE(fs::is_symlink(chosen));
        // The old text must survive whole, and a target that did not exist before must not appear,
        // not even with the first 64 bytes.
        if (c.left)
            EXPECT_EQ(read_text(folder / c.target), c.left);
        else
            EXPECT_FALSE(fs::exists(folder / c.target));
        EXPECT_FALSE(holds_temporaries(folder.path()));
    }
}

}
}
