// An export writes what the user may write and nothing else, keeping a file's owner and group. Root
// may write any file, so where the tests run as root each write runs in a child that has become an
// ordinary user.
#include "files/text_file.hpp"

#include "common/test_support/child_report.hpp"
#include "common/test_support/temp_folder.hpp"

#include <array>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::files {

using namespace vorn::test;
namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;
constexpr gid_t SHARED_GROUP = 100; // a second group of the user, for files shared by group

bool running_as_root() { return ::geteuid() == 0; }
uid_t user_uid() { return running_as_root() ? NOBODY : ::geteuid(); }
gid_t user_gid() { return running_as_root() ? NOGROUP : ::getegid(); }

// The text `body` answers when an ordinary user runs it, in a child process: as root the child
// first becomes nobody, with SHARED_GROUP as a second group. Nothing when it could not.
std::optional<std::string> as_ordinary_user(std::function<std::string()> const& body)
{
    return report_from_child([&]() -> std::optional<std::string> {
        if (running_as_root()) {
            std::array<gid_t, 2> groups { NOGROUP, SHARED_GROUP };
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(NOGROUP) != 0 || ::setuid(NOBODY) != 0 || ::geteuid() == 0)
                return std::nullopt;
        }
        return body();
    });
}

struct Owner {
    uid_t uid;
    gid_t gid;
};

Owner owner_of(fs::path const& path)
{
    struct stat info { };
    (void)::lstat(path.c_str(), &info);
    return { info.st_uid, info.st_gid };
}

ino_t inode_of(fs::path const& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(WriteTextFile, WritesWhatTheUserMayWriteAndNothingElse)
{
    if (!as_ordinary_user([] { return std::string(); }))
        GTEST_SKIP() << "running as root and cannot become uid " << NOBODY << " (setgroups, setgid or setuid refused)";

    enum class Outcome {
        Refused, // the old file, untouched
        InPlace, // the same file with the new text
        Replaced, // a new file of the user with the new text
        Created,
    };
    struct Case {
        char const* what;
        char const* folder; // "home": the user's; "locked": root's, or the user's without write right
                            // when not root; "shared": root's, writable by all, sticky
        char const* name;
        mode_t mode; // of the existing file; 0: none
        bool foreign; // the existing file is root's (cases that need root)
        gid_t group; // of the existing file, 0: the user's (nonzero cases need root)
        Outcome outcome;
        char const* error; // "" when written
    };
    Case const cases[] = {
        { "the user's read-only file", "home", "ro.json", 0444, false, 0, Outcome::Refused, "Failed to write file: Permission denied" },
        { "root's 0644 file in the user's folder", "home", "root.json", 0644, true, 0, Outcome::Refused,
            "Failed to write file: Permission denied" },
        { "a link to root's 0644 file", "home", "link.json", 0644, true, 0, Outcome::Refused, "Failed to write file: Permission denied" },
        { "root's file that all may write", "home", "open.json", 0666, true, 0, Outcome::InPlace, "" },
        { "root's file that all may write, in a sticky folder", "shared", "open.json", 0666, true, 0, Outcome::InPlace, "" },
        { "the user's file of a second group", "home", "team.json", 0664, false, SHARED_GROUP, Outcome::InPlace, "" },
        { "the user's file in a folder the user may not write", "locked", "mine.json", 0644, false, 0, Outcome::InPlace, "" },
        { "a new file in a folder the user may not write", "locked", "new.json", 0, false, 0, Outcome::Refused,
            "Failed to write file: Permission denied" },
        { "a new file in a missing folder", "home/missing", "new.json", 0, false, 0, Outcome::Refused,
            "Failed to write file: No such file or directory" },
        { "the user's own file", "home", "mine.json", 0640, false, 0, Outcome::Replaced, "" },
        { "a new file", "home", "new.json", 0, false, 0, Outcome::Created, "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.foreign || c.group != 0 || std::string_view(c.folder) == "shared") && !running_as_root())
            continue; // only root can make another user's files
        TempFolder base;
        fs::permissions(base.path(), fs::perms(0755));
        auto home = base / "home";
        auto locked = base / "locked";
        auto shared = base / "shared";
        fs::create_directory(home);
        fs::create_directory(locked);
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms(01777));
        ASSERT_EQ(::chown(home.c_str(), user_uid(), user_gid()), 0);

        auto folder = base / c.folder;
        auto target = folder / c.name;
        auto chosen = target;
        if (std::string_view(c.name) == "link.json") {
            target = folder / "target.json";
            fs::create_symlink("target.json", chosen);
            ASSERT_EQ(::lchown(chosen.c_str(), user_uid(), user_gid()), 0);
        }
        if (c.mode != 0) {
            write_text(target, "old");
            ASSERT_EQ(::chown(target.c_str(), c.foreign ? 0 : user_uid(), c.group != 0 ? c.group : (c.foreign ? 0 : user_gid())), 0);
            fs::permissions(target, fs::perms(c.mode));
        }
        if (std::string_view(c.folder) == "locked")
            fs::permissions(locked, fs::perms(0555));
        auto before = owner_of(target);
        auto inode_before = inode_of(target);
        auto listing = [&] { return fs::exists(folder) ? names_in(folder) : std::string("(no folder)"); };
        auto names_before = listing();

        ChosenPaths allowed;
        allowed.remember(chosen.string());
        auto report = as_ordinary_user([&] {
            auto written = write_text_file(chosen.string(), "[]", allowed);
            return written ? std::string() : written.error().message;
        });
        ASSERT_TRUE(report);
        EXPECT_EQ(*report, c.error);

        if (std::string_view(c.name) == "link.json") {
            EXPECT_TRUE(fs::is_symlink(chosen));
        }
        switch (c.outcome) {
        case Outcome::Refused:
            if (c.mode != 0) {
                EXPECT_EQ(read_text(target), "old");
                EXPECT_EQ(permission_bits(target), c.mode);
                EXPECT_EQ(owner_of(target).uid, before.uid);
            } else {
                EXPECT_FALSE(fs::exists(target));
            }
            EXPECT_EQ(listing(), names_before);
            break;
        case Outcome::InPlace:
            EXPECT_EQ(read_text(target), "[]");
            EXPECT_EQ(inode_of(target), inode_before);
            EXPECT_EQ(owner_of(target).uid, before.uid);
            EXPECT_EQ(owner_of(target).gid, before.gid);
            EXPECT_EQ(permission_bits(target), c.mode);
            break;
        case Outcome::Replaced:
            EXPECT_EQ(read_text(target), "[]");
            EXPECT_NE(inode_of(target), inode_before);
            EXPECT_EQ(owner_of(target).uid, user_uid());
            EXPECT_EQ(permission_bits(target), c.mode);
            break;
        case Outcome::Created:
            EXPECT_EQ(read_text(target), "[]");
            EXPECT_EQ(owner_of(target).uid, user_uid());
            break;
        }
        EXPECT_EQ(listing().find(".vorn-"), std::string::npos) << "a temporary was left: " << listing();
    }
}

}
}
