/*
 * Runs the monitor file's load and save against real temporary folders. The folder is passed in as
 * a lookup function, so a test can point at a missing folder, a blocked one or a lookup that
 * fails, without changing the environment. Most tests save and load through the public functions,
 * then look at the folder directly for modes, leftover temporaries and untouched neighbours.
 */
#include "files/monitor_data.hpp"

#include "common/test_support/fifo.hpp"
#include "common/test_support/temp_folder.hpp"
#include "common/utf8.hpp"

#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace vorn::files {

using namespace vorn::test;
namespace {

using namespace std::string_literals;

DirLookup dir_at(std::filesystem::path dir)
{
    // The lambda owns its path and returns a copy on each call, so one lookup serves many loads
    // and saves, also from several threads.
    return [dir = std::move(dir)] { return Result<std::filesystem::path>(dir); };
}

DirLookup unknown_dir()
{
    return [] { return Result<std::filesystem::path>(make_error(ErrorCode::NotFound, "unknown path")); };
}

TEST(MonitorData, FirstStartLoadsNothingAndCreatesNothing)
{
    TempFolder folder;
    // Two levels are missing, so the save has to create a parent as well, and the mode of both is
    // checked below.
    auto dir = folder / "data" / "com.vorn.server-browser";
    auto text = load_monitor_data(dir_at(dir));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "");
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));

    ASSERT_TRUE(save_monitor_data("[]", dir_at(dir)));
    EXPECT_EQ(read_text(dir / "monitor_data.json"), "[]");
    EXPECT_EQ(permission_bits(dir / "monitor_data.json"), 0600U);
    // The data folder also holds the credential file: whoever creates it makes it private.
    EXPECT_EQ(permission_bits(dir), 0700U);
    EXPECT_EQ(permission_bits(folder / "data"), 0700U);
}

TEST(MonitorData, RoundTrip)
{
    TempFolder folder;
    auto dir = dir_at(folder.path());
    // Longest first: a shorter save must leave no trace of the longer one.
    std::string const texts[] = {
        R"([{"id":"rule_1","name":"夜の de_dust2 🌙","mapPatterns":["de_*"]},{"id":"rule_2"}])",
        "[]",
        "[]",
        "not json at all\n",
        "",
    };
    for (auto const& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(save_monitor_data(text, dir));
        auto loaded = load_monitor_data(dir);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, text);
        // A load gives "" for an empty file and for a missing one, so after saving "" this is what
        // shows that the file exists. It also shows that no temporary stayed behind.
        EXPECT_EQ(names_in(folder.path()), "monitor_data.json");
    }
}

TEST(MonitorData, FailureTexts)
{
    TempFolder folder;
    write_text(folder / "plain-file", "x");
    // A folder stands where the file belongs. Calling stat on it succeeds, so the load gets past
    // its "no file yet" case and the read reports the error.
    std::filesystem::create_directories(folder / "taken" / "monitor_data.json");
    auto load_error = [](DirLookup const& dir) {
        auto loaded = load_monitor_data(dir);
        return loaded ? "loaded: "s + *loaded : loaded.error().message;
    };
    auto save_error = [](DirLookup const& dir) {
        auto saved = save_monitor_data("[]", dir);
        return saved ? "saved"s : saved.error().message;
    };
    // The lookup comes first in both functions, so its failure is reported before any file is
    // touched.
    EXPECT_EQ(load_error(unknown_dir()), "Failed to get app data dir: unknown path");
    EXPECT_EQ(save_error(unknown_dir()), "Failed to get app data dir: unknown path");
    EXPECT_EQ(load_error(dir_at(folder / "taken")), "Failed to read monitor data: Is a directory");
    EXPECT_EQ(save_error(dir_at(folder / "taken")), "Failed to save monitor data: Is a directory");
    // Only the prefix is compared; the cause after it comes from creating a folder below a plain
    // file.
    EXPECT_TRUE(save_error(dir_at(folder / "plain-file" / "sub")).starts_with("Failed to create app data dir: "));
    // A folder that is a file is "no file there" for a load, as for the first start.
    EXPECT_EQ(load_error(dir_at(folder / "plain-file")), "loaded: ");
}

TEST(MonitorData, BytesThatAreNotUtf8AreRefused)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    Case const cases[] = {
        { "plain", true },
        { "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8C\x99", true }, // é 日 🌙
        { "\xEF\xBB\xBF[]", true }, // a byte-order mark is text too
        { "\xFF", false },
        { "\xC0\x80", false }, // overlong NUL
        { "\xE0\x80\xAF", false }, // overlong slash
        { "\xED\xA0\x80", false }, // a surrogate
        { "\xF4\x90\x80\x80", false }, // above U+10FFFF
        { "\xE6\x97", false }, // cut short
        { "a\x80", false },
    };
    TempFolder folder;
    for (auto const& c : cases) {
        // Prints the bytes escaped, as several cases are not text a terminal could show.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
        // Written directly, so that the load alone judges the bytes.
        write_text(folder / "monitor_data.json", c.bytes);
        auto loaded = load_monitor_data(dir_at(folder.path()));
        if (c.valid) {
            ASSERT_TRUE(loaded);
            // The text comes back byte for byte: a leading byte-order mark is kept, not stripped.
            EXPECT_EQ(*loaded, c.bytes);
        } else {
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.error().message, "Failed to read monitor data: stream did not contain valid UTF-8");
        }
    }
}

TEST(MonitorData, WhatIsNotAPlainFileIsRefusedAtOnceAndReplacedBySaving)
{
    struct Case {
        char const* name;
        std::filesystem::path link_to; // empty: the FIFO itself in the file's place
        char const* loaded; // the text, or the error after "error: "
    };
    Case const cases[] = {
        { "FIFO", {}, "error: Failed to read monitor data: not a regular file" },
        { "link to a FIFO", "elsewhere", "error: Failed to read monitor data: not a regular file" },
        { "link to a device", "/dev/null", "error: Failed to read monitor data: not a regular file" },
        { "link to a file", "rules.json", "[1]" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto file = folder / "monitor_data.json";
        make_fifo(folder / "elsewhere");
        write_text(folder / "rules.json", "[1]");
        // An empty target moves the FIFO itself into place. The relative targets are resolved from
        // the link's own folder, so they name the two entries made above.
        if (c.link_to.empty())
            std::filesystem::rename(folder / "elsewhere", file);
        else
            std::filesystem::create_symlink(c.link_to, file);
        // The first case has moved the FIFO to `file`; in the others it is still at "elsewhere".
        auto loaded = beside_fifo(c.link_to.empty() ? file : folder / "elsewhere", [&] { return load_monitor_data(dir_at(folder.path())); });
        EXPECT_EQ(loaded ? *loaded : "error: " + loaded.error().message, c.loaded);

        ASSERT_TRUE(save_monitor_data("[2]", dir_at(folder.path())));
        // symlink_status does not follow links, so a link left in place counts as not replaced
        // even when it leads to a regular file.
        bool replaced = std::filesystem::is_regular_file(std::filesystem::symlink_status(file));
        EXPECT_TRUE(replaced);
        // Reading a FIFO left in place would wait for good.
        if (replaced) {
            EXPECT_EQ(read_text(file), "[2]");
        }
        // The save replaced the link and did not write through it, so the file it led to keeps its
        // text.
        EXPECT_EQ(read_text(folder / "rules.json"), "[1]");
    }
}

TEST(MonitorData, FileOverItsLimitFailsAtOnceAndStays)
{
    struct Case {
        char const* name;
        std::uintmax_t size;
        bool loads;
    };
    Case const cases[] = {
        { "at the limit", MAX_MONITOR_DATA_BYTES, true },
        { "one byte over", MAX_MONITOR_DATA_BYTES + 1, false },
        { "2 GiB", TWO_GIB, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto file = folder / "monitor_data.json";
        // The limit is 64 << 20 = 67108864 bytes and is itself allowed; 67108865 is refused. Holes
        // in a file read as zero bytes, which are valid UTF-8, so size alone decides the outcome.
        make_sparse_file(file, c.size);
        auto loaded = load_monitor_data(dir_at(folder.path()));
        EXPECT_EQ(loaded ? "loaded " + std::to_string(loaded->size()) : loaded.error().message,
            c.loads ? "loaded " + std::to_string(c.size) : "Failed to read monitor data: too large");
        // A refused load neither cuts nor removes the file.
        EXPECT_EQ(std::filesystem::file_size(file), c.size);
    }
}

TEST(MonitorData, SaveRefusesWhatItsLoadWould)
{
    TempFolder folder;
    auto dir = dir_at(folder.path());
    ASSERT_TRUE(save_monitor_data("[1]", dir));
    auto over = save_monitor_data(std::string(MAX_MONITOR_DATA_BYTES + 1, ' '), dir);
    EXPECT_EQ(over ? "saved"s : over.error().message, "Failed to save monitor data: too large");
    // The size is checked before the write starts, so the earlier text survives.
    EXPECT_EQ(read_text(folder / "monitor_data.json"), "[1]");
    EXPECT_EQ(names_in(folder.path()), "monitor_data.json");

    std::string const largest(MAX_MONITOR_DATA_BYTES, ' ');
    ASSERT_TRUE(save_monitor_data(largest, dir));
    auto loaded = load_monitor_data(dir);
    ASSERT_TRUE(loaded) << loaded.error().message;
    // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of 64 MiB.
    EXPECT_TRUE(*loaded == largest);
}

TEST(MonitorData, OverlappingSavesLeaveOneWholeText)
{
    TempFolder folder;
    // The folder does not exist yet, so the threads also compete to create it.
    auto dir = dir_at(folder / "app");
    std::set<std::string> texts;
    // Each text has its own digit and length, from 5002 characters for i = 0 to 30002 for i = 5,
    // so a mixed or shortened file equals none of them.
    for (int i = 0; i < 6; ++i)
        texts.insert("[" + std::string(std::size_t(5000 * (i + 1)), char('0' + i)) + "]");
    std::vector<std::thread> savers;
    savers.reserve(texts.size());
    // The threads hold references into the set, which must stay unchanged and alive until they are
    // joined.
    for (auto const& text : texts)
        savers.emplace_back([&dir, &text] { EXPECT_TRUE(save_monitor_data(text, dir)); });
    for (auto& saver : savers)
        saver.join();
    auto loaded = load_monitor_data(dir);
    ASSERT_TRUE(loaded);
    // Which save finishes last is open, so any one of the whole texts is right.
    EXPECT_TRUE(texts.contains(*loaded));
    EXPECT_EQ(names_in(folder / "app"), "monitor_data.json");
}

}
}
