/*
 * Builds a small tree with loose modes, tightens it and compares the resulting modes with a table.
 * A file link and a folder link lead out of the tree, to show that what they point at keeps its
 * mode. A root that does not exist must count as success.
 */
#include "common/private_tree.hpp"

#include "common/test_support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vorn {

using namespace vorn::test;
namespace {

TEST(PrivateTree, TightensEveryFolderAndFileButNoLinkTarget)
{
    TempFolder folder;
    auto root = folder / "com.vorn.server-browser";
    std::filesystem::create_directories(root / "webview" / "localstorage");
    write_text(root / "monitor_data.json", "[]");
    write_text(root / "webview" / "cookies.sqlite", "c");
    write_text(root / "webview" / "localstorage" / "origin.sqlite3", "t");
    write_text(root / "runnable", "#!/bin/sh");
    write_text(folder / "outside", "o");
    std::filesystem::create_symlink(folder / "outside", root / "webview" / "link");
    std::filesystem::create_directory(folder / "outside-folder");
    std::filesystem::create_directory_symlink(folder / "outside-folder", root / "folder-link");
    // The modes are set by chmod once everything exists, so the starting point does not depend on
    // the umask of the test run.
    for (auto const& path : { root, root / "webview", root / "webview" / "localstorage", folder / "outside-folder" })
        ::chmod(path.c_str(), 0755);
    for (auto const& path : { root / "monitor_data.json", root / "webview" / "cookies.sqlite", root / "webview" / "localstorage" / "origin.sqlite3", folder / "outside" })
        ::chmod(path.c_str(), 0644);
    ::chmod((root / "runnable").c_str(), 0775);

    ASSERT_TRUE(tighten_private_tree(root));

    struct Expected {
        std::filesystem::path path;
        unsigned mode;
    };
    // The user's own bits pass through: "runnable" goes from 0775 to 0700 and keeps its execute
    // bit, while plain files go from 0644 to 0600. The last two rows are the link targets outside
    // the root.
    Expected const expected[] = {
        { root, 0700 },
        { root / "webview", 0700 },
        { root / "webview" / "localstorage", 0700 },
        { root / "monitor_data.json", 0600 },
        { root / "webview" / "cookies.sqlite", 0600 },
        { root / "webview" / "localstorage" / "origin.sqlite3", 0600 },
        { root / "runnable", 0700 },
        { folder / "outside", 0644 },
        { folder / "outside-folder", 0755 },
    };
    for (auto const& [path, mode] : expected) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(permission_bits(path), mode);
    }
    // The link itself must still be there, neither removed nor replaced by a file.
    EXPECT_TRUE(std::filesystem::is_symlink(root / "webview" / "link"));
}

TEST(PrivateTree, AMissingRootIsNoError)
{
    TempFolder folder;
    EXPECT_TRUE(tighten_private_tree(folder / "absent"));
}

}
}
