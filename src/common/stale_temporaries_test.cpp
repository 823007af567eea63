/*
 * Places leftovers, look-alikes and a locked file in temporary folders and checks what the cleanup
 * deletes, both by its count and by what remains. The cases cover the name pattern, the kind of
 * entry, the lock that marks a write in progress and a folder that does not exist.
 */
#include "common/stale_temporaries.hpp"

#include "common/atomic_file.hpp"
#include "common/test_support/temp_folder.hpp"
#include "common/unique_fd.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace vorn {

using namespace vorn::test;
namespace {

// Sixteen lowercase hex digits stand between the fixed parts. The look-alikes in the first test
// each break this in one way: uppercase digits, fifteen digits, or a "~" at the end.
constexpr char const* LEFTOVER = ".vorn-0123456789abcdef.tmp";

TEST(StaleTemporaries, RemovesOnlyTheWritersOwnLeftovers)
{
    TempFolder folder;
    write_text(folder / LEFTOVER, std::string(3 << 20, 'x'));
    write_text(folder / ".vorn-ffffffffffffffff.tmp", "{}");
    write_text(folder / "outside", "keep");
    // Names the writer never makes, a link and a folder under its pattern, and a subfolder's file.
    for (char const* name : { "notes.tmp", ".vorn-0123456789ABCDEF.tmp", ".vorn-0123456789abcde.tmp", ".vorn-0123456789abcdef.tmp~",
             "monitor_data.json" })
        write_text(folder / name, "keep");
    std::filesystem::create_symlink(folder / "outside", folder / ".vorn-1111111111111111.tmp");
    std::filesystem::create_directory(folder / ".vorn-2222222222222222.tmp");
    std::filesystem::create_directory(folder / "webview");
    write_text(folder / "webview" / LEFTOVER, "{}");

    EXPECT_EQ(remove_stale_temporaries(folder.path()), 2u);
    // The names come sorted by byte value, so the uppercase "ABCDEF" stands before "abcde".
    EXPECT_EQ(names_in(folder.path()),
        ".vorn-0123456789ABCDEF.tmp .vorn-0123456789abcde.tmp .vorn-0123456789abcdef.tmp~ .vorn-1111111111111111.tmp "
        ".vorn-2222222222222222.tmp monitor_data.json notes.tmp outside webview");
    EXPECT_EQ(read_text(folder / "outside"), "keep");
    EXPECT_TRUE(std::filesystem::exists(folder / "webview" / LEFTOVER));
}

TEST(StaleTemporaries, AWriteInProgressKeepsItsFile)
{
    TempFolder folder;
    write_text(folder / LEFTOVER, "half");
    // A flock lock belongs to the open file description, so this descriptor blocks the cleanup's
    // own open of the file even within one process.
    UniqueFd writer(::open((folder / LEFTOVER).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);
    EXPECT_EQ(remove_stale_temporaries(folder.path()), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder / LEFTOVER));
    // Closing the descriptor drops the lock, and the same file now counts as a leftover.
    writer.reset();
    EXPECT_EQ(remove_stale_temporaries(folder.path()), 1u);
}

TEST(StaleTemporaries, AMissingFolderIsNothingToDo)
{
    TempFolder folder;
    EXPECT_EQ(remove_stale_temporaries(folder / "absent"), 0u);
}

}
}
