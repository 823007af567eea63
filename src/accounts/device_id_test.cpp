/*
 * Runs get_device_id on made-up platforms whose machine id and home folder are plain values, with
 * the fallback file in a real temporary folder. A machine id that can be read decides alone;
 * without one, the tests take the fallback file through being absent, valid, malformed, a link,
 * read-only, too large and raced for. Many tests call twice on the same platform: equal ids show
 * that the id was stored or found, different ids that nothing could be kept.
 */
#include "accounts/device_id.hpp"

#include "common/test_support/fifo.hpp"
#include "common/test_support/temp_folder.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vorn::accounts {

using namespace vorn::test;
namespace {

// Without a guid the reader returns an error, which sends get_device_id to the fallback file;
// without a home as well, only a random id is left. Both values move into the closures, so the
// platform does not depend on the caller's arguments.
DevicePlatform platform_with(std::optional<std::string> guid, std::optional<std::filesystem::path> home)
{
    return DevicePlatform {
        [guid = std::move(guid)]() -> Result<std::string> {
            if (guid)
                return *guid;
            return make_error(ErrorCode::NotFound, "no machine id");
        },
        [home = std::move(home)] { return home; },
    };
}

// Matches the form of a generated id. An id taken from a hand-edited file need not pass, since its
// characters are kept as they are.
bool is_lower_hex(std::string const& text, std::size_t length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string id_of(DevicePlatform const& platform)
{
    auto id = get_device_id(platform);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void; the empty
    // string below then stands for the failure.
    EXPECT_TRUE(id);
    return id ? *id : std::string();
}

TEST(DeviceId, MachineIdGivesItsDigestAndLeavesTheFallbackAlone)
{
    struct Case {
        std::string guid;
        char const* expected;
    };
    Case const cases[] = {
        { "0123456789abcdef0123456789abcdef", "3eb1bd439947eb762998e566ccc2e099c791118b2f40579cc4f7da2b5061b7f9" },
        // An empty identifier still counts as read.
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.guid);
        TempFolder home;
        auto platform = platform_with(c.guid, home.path());
        EXPECT_EQ(id_of(platform), c.expected);
        EXPECT_EQ(id_of(platform), c.expected);
        EXPECT_FALSE(std::filesystem::exists(home.path() / DEVICE_ID_FILE_NAME));

        // This text is no valid id, so a call that consulted the fallback would replace it.
        // Finding it unchanged shows that the machine id was enough.
        write_text(home.path() / DEVICE_ID_FILE_NAME, "not read at all");
        EXPECT_EQ(id_of(platform), c.expected);
        EXPECT_EQ(read_text(home.path() / DEVICE_ID_FILE_NAME), "not read at all");
    }
}

TEST(DeviceId, FallbackFileIsCreatedPrivatelyThenReused)
{
    TempFolder home;
    auto platform = platform_with(std::nullopt, home.path());
    auto first = id_of(platform);
    EXPECT_TRUE(is_lower_hex(first, 32)) << first;
    auto file = home.path() / DEVICE_ID_FILE_NAME;
    EXPECT_EQ(read_text(file), first);
    EXPECT_EQ(permission_bits(file), 0600U);
    // From here on the id comes from the file; a second random draw would differ.
    EXPECT_EQ(id_of(platform), first);
    EXPECT_EQ(id_of(platform), first);
}

TEST(DeviceId, HandEditedFallbackFileIsTrimmedAndOtherwiseTakenAsItIs)
{
    struct Case {
        char const* name;
        std::string_view content;
        char const* expected;
    };
    // Length is counted in bytes after trimming: ten characters of three bytes and two digits make
    // 10 * 3 + 2 = 32. The ideographic spaces take three bytes each, so that file has 38 bytes and
    // still yields 32.
    Case const cases[] = {
        { "spaces and a line break", "  0123456789abcdef0123456789abcdef \r\n", "0123456789abcdef0123456789abcdef" },
        { "upper case kept", "0123456789ABCDEF0123456789ABCDEF", "0123456789ABCDEF0123456789ABCDEF" },
        { "not hexadecimal", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\n", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz" },
        { "ideographic spaces", "\u30000123456789abcdef0123456789abcdef\u3000", "0123456789abcdef0123456789abcdef" },
        { "32 bytes, fewer characters", "码码码码码码码码码码01", "码码码码码码码码码码01" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        write_text(home.path() / DEVICE_ID_FILE_NAME, c.content);
        EXPECT_EQ(id_of(platform_with(std::nullopt, home.path())), c.expected);
        // Trimming happens in memory only; a usable file is not rewritten.
        EXPECT_EQ(read_text(home.path() / DEVICE_ID_FILE_NAME), c.content);
    }
}

TEST(DeviceId, FallbackFileWithoutAValidIdIsReplaced)
{
    struct Case {
        char const* name;
        std::string_view content;
    };
    // The byte-order mark is not trimmed, which leaves 3 + 32 = 35 bytes. The row that is not
    // UTF-8 has 31 digits and one stray byte, so its length is right and only the encoding check
    // can reject it. The mark's literal is split because the digits after it would otherwise be
    // read as part of the last hex escape.
    Case const cases[] = {
        { "31 bytes", "0123456789abcdef0123456789abcde" },
        { "33 bytes", "0123456789abcdef0123456789abcdef0" },
        { "byte-order mark", "\xEF\xBB\xBF"
                             "0123456789abcdef0123456789abcdef" },
        { "not UTF-8", "0123456789abcdef0123456789abcde\xFF" },
        { "empty", "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        auto file = home.path() / DEVICE_ID_FILE_NAME;
        write_text(file, c.content);
        auto platform = platform_with(std::nullopt, home.path());
        auto id = id_of(platform);
        EXPECT_TRUE(is_lower_hex(id, 32)) << id;
        EXPECT_EQ(read_text(file), id);
        EXPECT_EQ(id_of(platform), id);
    }
}

TEST(DeviceId, FallbackNameIsReplacedNeverWrittenThrough)
{
    struct Case {
        char const* name;
        std::filesystem::path link_to; // empty: a FIFO in the file's place
        std::string_view elsewhere; // the text of the file "elsewhere"; empty: no such file
        bool kept; // a valid id found through the link is used, and nothing is written
    };
    Case const cases[] = {
        { "FIFO", {}, {}, false },
        { "link to another file", "elsewhere", "the user's own notes", false },
        { "link to nothing", "elsewhere", {}, false },
        { "link to a device", "/dev/null", {}, false },
        { "link to a valid id", "elsewhere", "0123456789abcdef0123456789abcdef", true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        auto file = home / std::string(DEVICE_ID_FILE_NAME);
        if (!c.elsewhere.empty())
            write_text(home / "elsewhere", c.elsewhere);
        // The relative target "elsewhere" is resolved from the link's own folder, which is home,
        // so it names the file written above.
        if (c.link_to.empty())
            make_fifo(file);
        else
            std::filesystem::create_symlink(c.link_to, file);
        auto platform = platform_with(std::nullopt, home.path());
        auto id = beside_fifo(file, [&] { return id_of(platform); });
        // Holds in every case: the second call reads either the file that replaced the name or the
        // valid id behind the link.
        EXPECT_EQ(beside_fifo(file, [&] { return id_of(platform); }), id);
        if (c.kept) {
            EXPECT_EQ(id, c.elsewhere);
            EXPECT_TRUE(std::filesystem::is_symlink(file));
        } else {
            EXPECT_TRUE(is_lower_hex(id, 32)) << id;
            // symlink_status looks at the name itself. Following the link would take a surviving
            // link to a regular file for a replacement.
            bool replaced = std::filesystem::is_regular_file(std::filesystem::symlink_status(file));
            EXPECT_TRUE(replaced);
            // Reading a FIFO left in place would wait for good.
            if (replaced) {
                EXPECT_EQ(read_text(file), id);
                EXPECT_EQ(permission_bits(file), 0600U);
            }
        }
        // For the dangling link, writing through it would have created "elsewhere"; for the link
        // to the notes, it would have overwritten them.
        if (c.elsewhere.empty())
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home / "elsewhere")));
        else
            EXPECT_EQ(read_text(home / "elsewhere"), c.elsewhere);
    }
}

TEST(DeviceId, UnwritableFallbackGivesANewIdEachCall)
{
    TempFolder home;
    // A folder in the file's place cannot be read as text nor written, also for root.
    std::filesystem::create_directory(home.path() / DEVICE_ID_FILE_NAME);
    auto in_place = platform_with(std::nullopt, home.path());
    auto nowhere = platform_with(std::nullopt, home.path() / "missing" / "home");
    // Storing fails in two ways, by a folder under the file's name and by a home that does not
    // exist, and neither may turn into an error for the caller.
    for (auto const* platform : { &in_place, &nowhere }) {
        auto first = id_of(*platform);
        auto second = id_of(*platform);
        EXPECT_TRUE(is_lower_hex(first, 32));
        EXPECT_NE(first, second);
    }
    // The failed attempts must neither remove the folder nor create the home.
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / DEVICE_ID_FILE_NAME));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "missing"));
}

TEST(DeviceId, FallbackWithoutAnIdIsReplacedWholeUnlessReadOnly)
{
    using std::filesystem::perms;
    struct Case {
        char const* name;
        perms mode;
        bool kept;
    };
    // The owner's write bit decides: the last mode is 0460, which the group could write, yet it
    // counts as read-only.
    Case const cases[] = {
        { "writable", perms::owner_read | perms::owner_write, false },
        { "read-only", perms::owner_read, true },
        { "read-only for all", perms::owner_read | perms::group_read | perms::others_read, true },
        { "writable by the group only", perms::owner_read | perms::group_read | perms::group_write, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        auto file = home.path() / DEVICE_ID_FILE_NAME;
        // Five bytes are no valid id, so each call that finds this text has to decide whether it
        // may replace the file.
        write_text(file, "short");
        std::filesystem::permissions(file, c.mode);
        auto bits = permission_bits(file);
        // A second name of the old file tells a file written in place from a new one renamed over it.
        std::filesystem::create_hard_link(file, home / "old name");
        auto platform = platform_with(std::nullopt, home.path());
        auto first = id_of(platform);
        auto second = id_of(platform);
        EXPECT_TRUE(is_lower_hex(first, 32)) << first;
        // Both names began as one file. A rename moves only the fallback name to a new file, while
        // a write in place would change the text here too.
        EXPECT_EQ(read_text(home / "old name"), "short");
        if (c.kept) {
            // Nothing was stored, so each call drew an id of its own.
            EXPECT_NE(first, second);
            EXPECT_EQ(read_text(file), "short");
            EXPECT_EQ(permission_bits(file), bits);
        } else {
            EXPECT_EQ(first, second);
            EXPECT_EQ(read_text(file), first);
            EXPECT_EQ(permission_bits(file), 0600U);
        }
    }
}

TEST(DeviceId, FallbackFileOverItsLimitIsNotReadButReplaced)
{
    constexpr std::string_view ID = "0123456789abcdef0123456789abcdef";
    struct Case {
        char const* name;
        std::uintmax_t size; // the id, then spaces up to this size
        bool used;
    };
    // The limit is inclusive: 1048576 bytes are still read, 1048577 are not.
    Case const cases[] = {
        // A hand edit's blank lines after the id.
        { "64 KiB", 64 << 10, true },
        { "at the limit", MAX_DEVICE_ID_FILE_BYTES, true },
        { "one byte over", MAX_DEVICE_ID_FILE_BYTES + 1, false },
        { "2 GiB", TWO_GIB, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        auto file = home.path() / DEVICE_ID_FILE_NAME;
        std::string content(ID);
        // A hole in place of the spaces where they would take real room.
        content.resize(std::min<std::uintmax_t>(c.size, 1 << 20), ' ');
        write_text(file, content);
        // Only the two sizes over the limit reach past the spaces written above, so the files that
        // must be accepted hold nothing but the id and spaces.
        make_sparse_file(file, c.size);
        auto id = id_of(platform_with(std::nullopt, home.path()));
        if (c.used) {
            EXPECT_EQ(id, ID);
            EXPECT_EQ(std::filesystem::file_size(file), c.size);
        } else {
            EXPECT_TRUE(is_lower_hex(id, 32)) << id;
            // A read cut off at the limit would find the id at the start and accept it; a new id
            // shows that the whole file was refused.
            EXPECT_NE(id, ID);
            EXPECT_EQ(read_text(file), id);
        }
    }
}

TEST(DeviceId, NoProfileFolderGivesANewIdEachCall)
{
    auto platform = platform_with(std::nullopt, std::nullopt);
    std::set<std::string> ids;
    for (int i = 0; i < 4; ++i) {
        auto id = id_of(platform);
        EXPECT_TRUE(is_lower_hex(id, 32)) << id;
        ids.insert(id);
    }
    // The set drops duplicates, so four entries mean that all four ids differ.
    EXPECT_EQ(ids.size(), 4U);
}

TEST(DeviceId, CallsThatFindNoFallbackAtOnceAgreeOnOneId)
{
    TempFolder home;
    auto platform = platform_with(std::nullopt, home.path());
    std::vector<std::string> ids(8);
    std::vector<std::thread> threads;
    threads.reserve(ids.size());
    // The vector has its full size before the threads start, so the references stay valid, and
    // each thread writes only its own element.
    for (auto& id : ids)
        threads.emplace_back([&platform, &id] { id = get_device_id(platform).value_or(""); });
    for (auto& thread : threads)
        thread.join();
    for (auto const& id : ids)
        EXPECT_EQ(id, ids.front());
    // The shared id must also be the stored one. Without the lock, several threads could miss the
    // file, and those whose file was then replaced would return an id that no later call finds.
    EXPECT_EQ(read_text(home.path() / DEVICE_ID_FILE_NAME), ids.front());
}

}
}
