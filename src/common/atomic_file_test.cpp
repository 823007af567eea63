/*
 * Runs the atomic writer and the bounded reader on real files and checks content, permission bits,
 * error texts and codes, size limits and overlapping use. Several tests also list the folder at
 * the end, because a temporary file left behind would show only there.
 */
#include "common/atomic_file.hpp"

#include "common/test_support/fifo.hpp"
#include "common/test_support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace vorn {

using namespace vorn::test;
namespace {

constexpr FileMode PRIVATE { 0600, ModeRule::Exact };

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNothingBeside)
{
    TempFolder folder;
    auto target = folder / "data.json";
    // The first text is much longer than the second, so a write over the old bytes without
    // truncation would leave a tail of x behind "[1]".
    ASSERT_TRUE(write_file_atomically(target, std::string(10000, 'x'), PRIVATE));
    ASSERT_TRUE(write_file_atomically(target, "[1]", PRIVATE));
    EXPECT_EQ(read_text(target), "[1]");
    EXPECT_EQ(names_in(folder.path()), "data.json");
    ASSERT_TRUE(write_file_atomically(target, "", PRIVATE));
    EXPECT_EQ(read_text(target), "");
}

TEST(AtomicFile, ModeRules)
{
    TempFolder folder;
    // The umask belongs to the whole process, so the old one is put back before the checks. With
    // 022, a requested 0666 ends as 0644.
    auto old_mask = ::umask(022);
    ASSERT_TRUE(write_file_atomically(folder / "usual.json", "{}", { 0666, ModeRule::UmaskApplies }));
    ::umask(077);
    // Under 077, open alone would turn 0640 into 0600; the fchmod of ModeRule::Exact restores the
    // group bit.
    ASSERT_TRUE(write_file_atomically(folder / "exact.json", "{}", { 0640, ModeRule::Exact }));
    ::umask(old_mask);
    EXPECT_EQ(permission_bits(folder / "usual.json"), 0644U);
    EXPECT_EQ(permission_bits(folder / "exact.json"), 0640U);
}

TEST(AtomicFile, ALinkAtTheTargetIsReplacedNotWrittenThrough)
{
    TempFolder folder;
    write_text(folder / "elsewhere", "keep");
    std::filesystem::create_symlink(folder / "elsewhere", folder / "link.json");
    ASSERT_TRUE(write_file_atomically(folder / "link.json", "new", PRIVATE));
    EXPECT_EQ(read_text(folder / "elsewhere"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "link.json"));
    EXPECT_EQ(read_text(folder / "link.json"), "new");
}

TEST(AtomicFile, FailuresCarryTheSystemText)
{
    TempFolder folder;
    // The temporary goes into the target's own folder, so a missing folder already fails at open,
    // before there is anything to rename or remove.
    auto missing = write_file_atomically(folder / "no" / "such.json", "x", PRIVATE);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory");
    EXPECT_EQ(missing.error().code, ErrorCode::NotAllowed) << "no temporary could be made";
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));

    // Here the temporary can be made and the later rename onto a folder is what fails, hence Io
    // instead of NotAllowed.
    std::filesystem::create_directory(folder / "dir.json");
    auto onto_folder = write_file_atomically(folder / "dir.json", "x", PRIVATE);
    ASSERT_FALSE(onto_folder);
    EXPECT_EQ(onto_folder.error().message, "Is a directory");
    EXPECT_EQ(onto_folder.error().code, ErrorCode::Io);
    EXPECT_EQ(names_in(folder.path()), "dir.json"); // the temporary file went again

    auto unreadable = read_whole_file(folder / "absent", 16);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().message, "No such file or directory");
}

TEST(AtomicFile, ReadTakesRegularFilesOnlyAndWaitsForNothing)
{
    TempFolder folder;
    write_text(folder / "plain", "text");
    make_fifo(folder / "fifo");
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_symlink(folder / "plain", folder / "to-plain");
    std::filesystem::create_symlink(folder / "fifo", folder / "to-fifo");
    std::filesystem::create_symlink("/dev/null", folder / "to-device");
    struct Case {
        char const* name;
        char const* expected; // the text read, or the error after "error: "
    };
    // Links are judged by what they lead to. A folder keeps the system's own text, while a FIFO
    // and a device share the fixed one.
    Case const cases[] = {
        { "plain", "text" },
        { "to-plain", "text" },
        { "fifo", "error: not a regular file" },
        { "to-fifo", "error: not a regular file" },
        { "to-device", "error: not a regular file" },
        { "folder", "error: Is a directory" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = beside_fifo(folder / "fifo", [&] { return read_whole_file(folder / c.name, 16); });
        EXPECT_EQ(read ? *read : "error: " + read.error().message, c.expected);
    }
    EXPECT_EQ(names_in(folder.path()), "fifo folder plain to-device to-fifo to-plain");
}

TEST(AtomicFile, ReadStopsAtItsLimitAndSavesRefuseWhatItWould)
{
    TempFolder folder;
    struct Case {
        char const* name;
        std::uintmax_t size; // of the file and of the text a save would write
        std::size_t limit;
    };
    // The limit is inclusive: 16 bytes pass a limit of 16 and 17 do not. The 2 GiB file is refused
    // by its size at open, before any content is read.
    Case const cases[] = {
        { "empty", 0, 0 },
        { "one byte over nothing", 1, 0 },
        { "at the limit", 16, 16 },
        { "one byte over", 17, 16 },
        { "2 GiB", TWO_GIB, 16 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = folder / "file";
        std::filesystem::remove(file);
        make_sparse_file(file, c.size);
        bool fits = c.size <= c.limit;
        auto read = read_whole_file(file, c.limit);
        EXPECT_EQ(read ? "read " + std::to_string(read->size()) : read.error().message, fits ? "read " + std::to_string(c.size) : "too large");
        // The save check needs the text in memory, so the 2 GiB case is left to the reader alone.
        if (c.size <= 1024) {
            auto saved = fits_file_limit(std::string(c.size, '\0'), c.limit);
            EXPECT_EQ(saved ? "fits" : saved.error().message, fits ? "fits" : "too large");
        }
    }
}

TEST(AtomicFile, ReadHoldsTheLimitPastTheSizeSeenAtOpen)
{
    // A /proc file reports no size and still gives its text, as one growing while read gives more
    // than it had when opened.
    std::filesystem::path const status = "/proc/self/status";
    struct stat info { };
    // The size must be zero here, or the check at open could refuse the file and the limit inside
    // the read loop would go untested.
    ASSERT_EQ(::stat(status.c_str(), &info), 0);
    ASSERT_EQ(info.st_size, 0);
    auto whole = read_whole_file(status, 1 << 20);
    ASSERT_TRUE(whole) << whole.error().message;
    ASSERT_GT(whole->size(), 64U);
    // Size 0 passes the check at open, so the loop collects 64 bytes and then asks for one more;
    // getting it is what yields "too large".
    auto held = read_whole_file(status, 64);
    EXPECT_EQ(held ? "read " + std::to_string(held->size()) : held.error().message, "too large");
}

TEST(AtomicFile, OverlappingWritersNeverMix)
{
    TempFolder folder;
    auto target = folder / "data.json";
    std::set<std::string> texts;
    // Six texts, from 20000 times "a" to 25000 times "f". Each has its own letter and length, so a
    // mixed or a cut text equals none of them.
    for (char c = 'a'; c < 'a' + 6; ++c)
        texts.insert(std::string(std::size_t(20000 + (c - 'a') * 1000), c));
    std::vector<std::thread> writers;
    writers.reserve(texts.size());
    // The threads keep references into the set, which therefore must not change or go away until
    // they are joined.
    for (auto const& text : texts) {
        writers.emplace_back([&target, &text] {
            for (int round = 0; round < 20; ++round)
                EXPECT_TRUE(write_file_atomically(target, text, PRIVATE));
        });
    }
    // A reader during the writes sees one whole text each time, never a torn or empty one.
    for (int read = 0; read < 200; ++read) {
        auto seen = read_whole_file(target, 1 << 20);
        // A read may come before the first rename, when there is no target yet, so a failed read
        // is passed over.
        if (seen) {
            EXPECT_TRUE(texts.contains(*seen)) << "length " << seen->size();
        }
    }
    // Only after the join is no write in progress, so that a temporary still listed would be a
    // leftover.
    for (auto& writer : writers)
        writer.join();
    EXPECT_TRUE(texts.contains(read_text(target)));
    EXPECT_EQ(names_in(folder.path()), "data.json");
}

}
}
