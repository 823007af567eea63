/*
 * Drives the credential functions against real files in a temporary home and data folder. The
 * fixture's environment reads its members on each call, so a test can change the machine id or
 * break the folder between two commands. The tests cover the stored format, what each kind of
 * damage answers, and what stays on disk after a refusal. Others put folders, FIFOs and links in
 * the file's place or run saves and loads at the same time.
 */
#include "accounts/credential_commands.hpp"

#include "accounts/credential_cipher.hpp"
#include "accounts/device_id.hpp"
#include "accounts/storage_key.hpp"
#include "accounts/stored_credentials.hpp"
#include "common/test_support/error_text.hpp"
#include "common/test_support/fifo.hpp"
#include "common/test_support/temp_folder.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace vorn::accounts {

using namespace vorn::test;
namespace {

constexpr std::string_view MACHINE = "4c4c4544003a10318052b4c04f4d3532";

// The lambdas in m_env capture this and read m_resolvable and m_machine when called, not when
// built, which is what lets a test switch them halfway.
class CredentialCommands : public ::testing::Test {
protected:
    CredentialCommands()
    {
        // Only the home folder is made here. The data folder is left to the commands, and
        // EveryCommandCreatesTheMissingFolder relies on that.
        std::filesystem::create_directory(m_home);
        m_env = CredentialEnvironment {
            [this]() -> Result<std::filesystem::path> {
                if (!m_resolvable)
                    return make_error(ErrorCode::NotFound, "unknown path");
                return m_data;
            },
            DevicePlatform {
                [this]() -> Result<std::string> {
                    if (!m_machine)
                        return make_error(ErrorCode::NotFound, "no machine id");
                    return *m_machine;
                },
                [this] { return std::optional(m_home); },
            },
            [] { return std::uint64_t { 1700000000 }; },
        };
    }

    // Works the id out again on each call, so it follows a change of m_machine. value() throws if
    // there is no id, which fails the test.
    std::string device_id() { return get_device_id(m_env.device).value(); }

    // Seals a record with this device's key, as a save would, but with any fields.
    void write_sealed(StoredCredentials const& record)
    {
        // Needed because a test may call this before any command has made the folder.
        std::filesystem::create_directories(m_data);
        auto json = serialize_stored_credentials(record).value();
        write_text(file(), encrypt_string(json, derive_storage_key(device_id())).value());
    }

    std::filesystem::path file() const { return m_data / "credentials.enc"; }

    // Must stay the first member: the paths below are built from it, and it is destroyed after
    // them.
    TempFolder m_root;
    std::filesystem::path m_home { m_root.path() / "home" };
    // Two levels below the root, so creating it has to create its parent as well.
    std::filesystem::path m_data { m_root.path() / "data" / "com.vorn.server-browser" };
    bool m_resolvable { true };
    // An empty value stands for a host without a machine id and sends get_device_id to the id file
    // in the home folder.
    std::optional<std::string> m_machine { std::string(MACHINE) };
    CredentialEnvironment m_env;
};

TEST_F(CredentialCommands, SaveThenLoadGivesTheTextsBack)
{
    auto saved = save_credentials(m_env, "76561198000000001", "码 code");
    ASSERT_TRUE(saved) << saved.error().message;
    // The answer to a save leaves the code null; only the load below gives it back.
    EXPECT_EQ(to_json(*saved).dump(), R"({"success":true,"message":"凭据已安全保存","steamid64":"76561198000000001","securecode":null})");
    // Owner only, for the file and for the folder that the save created.
    EXPECT_EQ(permission_bits(file()), 0600U);
    EXPECT_EQ(permission_bits(m_data), 0700U);

    auto loaded = load_credentials(m_env);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(to_json(*loaded).dump(), R"({"success":true,"message":"凭据加载成功","steamid64":"76561198000000001","securecode":"码 code"})");
}

TEST_F(CredentialCommands, FileHoldsTheSealedRecordOnOneLine)
{
    ASSERT_TRUE(save_credentials(m_env, "", ""));
    auto text = read_text(file());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    // Opens the file without load_credentials, so the test sees the stored record itself.
    auto json = decrypt_string(text, derive_storage_key(device_id()));
    ASSERT_TRUE(json) << json.error().message;
    // Fixes field order and the absence of blanks, with created_at taken from the fixture's clock.
    EXPECT_EQ(*json, R"({"steamid64":"","securecode":"","device_id":")" + device_id() + R"(","created_at":1700000000})");
    // With a 64-character device id the record has 135 bytes, so (28 + 135 + 2) / 3 = 55 groups
    // and 220 characters.
    EXPECT_EQ(text.size(), 4 * ((28 + json->size() + 2) / 3));

    auto loaded = load_credentials(m_env);
    ASSERT_TRUE(loaded);
    // Empty texts come back as empty strings, not as absent ones.
    EXPECT_EQ(*loaded, (CredentialResult { true, "凭据加载成功", "", "" }));
}

TEST_F(CredentialCommands, FingerprintIsTheIdWhoseKeyOpensTheFile)
{
    for (bool machine : { true, false }) {
        SCOPED_TRACE(machine);
        if (!machine)
            m_machine.reset();
        // Saves anew in each round, because losing the machine id changes the key and the earlier
        // file would no longer open.
        ASSERT_TRUE(save_credentials(m_env, "1", "2"));
        auto fingerprint = get_device_fingerprint(m_env);
        ASSERT_TRUE(fingerprint);
        // The two lengths show which source was used: 64 for the machine id, 32 for the fallback.
        EXPECT_EQ(fingerprint->size(), machine ? 64U : 32U);
        EXPECT_TRUE(decrypt_string(read_text(file()), derive_storage_key(*fingerprint)));
    }
}

TEST_F(CredentialCommands, LoadWithoutAFileIsAnAnswerNotARejection)
{
    auto loaded = load_credentials(m_env);
    // The result holds a value even though success is false: a page is told that nothing is
    // stored, and the call is not rejected.
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(to_json(*loaded).dump(), R"({"success":false,"message":"未找到保存的凭据","steamid64":null,"securecode":null})");
}

TEST_F(CredentialCommands, FileFromAnotherDeviceDoesNotOpen)
{
    ASSERT_TRUE(save_credentials(m_env, "1", "2"));
    struct Case {
        char const* name;
        std::optional<std::string> machine;
    };
    // The other machine id, then the fallback id of this home: both derive another key.
    for (auto const& c : { Case { "other machine", "ffffffffffffffffffffffffffffffff" }, Case { "machine id lost", std::nullopt } }) {
        SCOPED_TRACE(c.name);
        m_machine = c.machine;
        auto loaded = load_credentials(m_env);
        ASSERT_FALSE(loaded);
        // The seal fails before the record can be read, so the text is the one for failed
        // decryption and not the one for a device mismatch.
        EXPECT_EQ(loaded.error().message, DECRYPTION_FAILED_TEXT);
        // A refused load leaves the file, which would open again once the old machine id is back.
        EXPECT_TRUE(std::filesystem::exists(file()));
    }
}

TEST_F(CredentialCommands, RecordNamingAnotherDeviceIsRefusedAndKept)
{
    // Sealed with this device's key but naming another id, so opening succeeds and only the
    // comparison in load_credentials can refuse it.
    write_sealed({ "1", "2", "0000000000000000000000000000000000000000000000000000000000000000", 1 });
    auto before = read_text(file());
    auto loaded = load_credentials(m_env);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().message, DEVICE_MISMATCH_TEXT);
    EXPECT_EQ(read_text(file()), before);
}

TEST_F(CredentialCommands, DamagedFilesAnswerTheirTexts)
{
    ASSERT_TRUE(save_credentials(m_env, "1", "2"));
    // The record has 137 bytes here, so 165 sealed bytes make 220 characters without padding.
    auto good = read_text(file());
    struct Case {
        char const* name;
        std::string content;
        std::string_view expected; // whole text, or the prefix when it ends in ": "
    };
    // Each content stops at another stage. The cut text drops one group of four characters, which
    // leaves 162 bytes of valid Base64 whose last 16 are no longer the tag. Sixteen letters A
    // decode to 12 bytes, a nonce and nothing more. The bytes FF FE are refused before any
    // decoding.
    Case const cases[] = {
        { "line break", good + "\n", "Base64 decode failed: " },
        { "cut short", good.substr(0, good.size() - 4), DECRYPTION_FAILED_TEXT },
        { "12 bytes", "AAAAAAAAAAAAAAAA", INVALID_DATA_TEXT },
        { "not UTF-8", "\xFF\xFE", "Failed to read credentials: " },
        { "empty", "", INVALID_DATA_TEXT },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(file(), c.content);
        auto loaded = load_credentials(m_env);
        ASSERT_FALSE(loaded);
        EXPECT_TRUE(matches_error_text(loaded.error().message, c.expected));
        // Neither the load nor the check may repair or remove a damaged file.
        EXPECT_EQ(read_text(file()), c.content);
        EXPECT_EQ(has_stored_credentials(m_env).value_or(false), true);
    }

    // Complete except for created_at and sealed with the right key, so every step before the
    // parsing succeeds.
    auto json = R"({"steamid64":"1","securecode":"2","device_id":")" + device_id() + R"("})";
    write_text(file(), encrypt_string(json, derive_storage_key(device_id())).value());
    auto loaded = load_credentials(m_env);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().message, "Failed to parse credentials: missing field `created_at`");
}

TEST_F(CredentialCommands, FileOverItsLimitFailsAtOnceAndStays)
{
    struct Case {
        char const* name;
        std::uintmax_t size;
        std::string_view expected; // whole text, or the prefix when it ends in ": "
    };
    // The holes of a sparse file read as zero bytes. These are valid UTF-8, so the file at the
    // limit gets as far as the Base64 decoder, while the larger ones are turned away for their
    // size.
    Case const cases[] = {
        // Read, and then refused for what it holds.
        { "at the limit", MAX_CREDENTIALS_FILE_BYTES, "Base64 decode failed: " },
        { "one byte over", MAX_CREDENTIALS_FILE_BYTES + 1, "Failed to read credentials: too large" },
        { "2 GiB", TWO_GIB, "Failed to read credentials: too large" },
    };
    std::filesystem::create_directories(m_data);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        make_sparse_file(file(), c.size);
        auto loaded = load_credentials(m_env);
        ASSERT_FALSE(loaded);
        EXPECT_TRUE(matches_error_text(loaded.error().message, c.expected));
        // An unchanged size shows that the refusal neither cut nor replaced the file.
        EXPECT_EQ(std::filesystem::file_size(file()), c.size);
    }
}

TEST_F(CredentialCommands, SaveRefusesWhatItsLoadWould)
{
    // Four characters of Base64 for every three bytes of nonce, tag and record.
    auto const record_bytes = MAX_CREDENTIALS_FILE_BYTES / 4 * 3 - 28;
    // The record's size with an empty code. Each letter c then adds exactly one byte, as JSON
    // needs no escape for it.
    auto const without_code = serialize_stored_credentials({ "1", "", device_id(), 1700000000 }).value().size();
    std::string const longest(record_bytes - without_code, 'c');
    ASSERT_TRUE(save_credentials(m_env, "1", longest));
    // The longest code fills the limit to the byte, which shows that the limit itself is still
    // allowed.
    EXPECT_EQ(std::filesystem::file_size(file()), MAX_CREDENTIALS_FILE_BYTES);
    auto loaded = load_credentials(m_env);
    ASSERT_TRUE(loaded) << loaded.error().message;
    // Compared inside EXPECT_TRUE, so a failure doesn't print the very long text.
    EXPECT_TRUE(loaded->securecode == longest);

    auto before = read_text(file());
    // The bytes filled whole groups of three, so one more starts a new group and makes the text
    // four characters too long.
    auto over = save_credentials(m_env, "1", longest + "c");
    EXPECT_EQ(over ? std::string("saved") : over.error().message, "Failed to save credentials: too large");
    // The save that fails must leave the earlier file as it was, and no temporary file beside it.
    EXPECT_EQ(read_text(file()), before);
    EXPECT_EQ(names_in(m_data), "credentials.enc");
}

TEST_F(CredentialCommands, ReadOnlyDeviceIdFileWithoutAnIdIsKept)
{
    m_machine.reset();
    using std::filesystem::perms;
    struct Case {
        char const* name;
        perms mode;
        bool kept;
    };
    // The owner's write permission decides: without it the id file is left alone, with it the
    // unusable text is replaced by a new id.
    Case const cases[] = {
        { "read-only", perms::owner_read, true },
        { "writable", perms::owner_read | perms::owner_write, false },
    };
    auto id_file = m_home / DEVICE_ID_FILE_NAME;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each round from a new file, so the mode set in the round before can't carry over.
        std::filesystem::remove(id_file);
        // Too short to be taken as an id, so get_device_id has to draw one.
        write_text(id_file, "short");
        std::filesystem::permissions(id_file, c.mode);
        ASSERT_TRUE(save_credentials(m_env, "1", "2"));
        auto loaded = load_credentials(m_env);
        if (c.kept) {
            EXPECT_EQ(read_text(id_file), "short");
            // Every call draws another id, so what a save sealed under one never opens.
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.error().message, DECRYPTION_FAILED_TEXT);
        } else {
            ASSERT_TRUE(loaded) << loaded.error().message;
            EXPECT_EQ(loaded->securecode, "2");
            // Once the new id is on disk, later calls read the same one, which is why this load
            // could open the file.
            EXPECT_EQ(read_text(id_file), device_id());
            EXPECT_EQ(permission_bits(id_file), 0600U);
        }
    }
}

TEST_F(CredentialCommands, DeviceIdFileWithBlanksAroundItsIdStillOpensTheFile)
{
    m_machine.reset();
    // Without a machine id, this save also creates the id file that the test pads next.
    ASSERT_TRUE(save_credentials(m_env, "76561198000000001", "code"));
    auto id_file = m_home / DEVICE_ID_FILE_NAME;
    // Adds a line break and blanks in front, and 64 << 10 = 65536 blanks and a line break behind.
    // The load has to read past all of it and still find the same id.
    auto padded = "\n  " + read_text(id_file) + std::string(64 << 10, ' ') + "\n";
    write_text(id_file, padded);
    auto loaded = load_credentials(m_env);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(loaded->securecode, "code");
    // Reading an id with blanks around it must not rewrite the file.
    EXPECT_EQ(read_text(id_file), padded);
}

TEST_F(CredentialCommands, ClearRemovesTheFileAndSucceedsWithoutOne)
{
    ASSERT_TRUE(save_credentials(m_env, "1", "2"));
    EXPECT_EQ(has_stored_credentials(m_env).value_or(false), true);
    // The first round removes the file and the second finds none; both must give the same answer.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto cleared = clear_credentials(m_env);
        ASSERT_TRUE(cleared) << cleared.error().message;
        EXPECT_EQ(to_json(*cleared).dump(), R"({"success":true,"message":"凭据已清除","steamid64":null,"securecode":null})");
        EXPECT_FALSE(std::filesystem::exists(file()));
        // A failure would count as true here and so fail the check, just as the false above does
        // for the opposite case.
        EXPECT_EQ(has_stored_credentials(m_env).value_or(true), false);
    }
}

TEST_F(CredentialCommands, FolderInTheFilesPlaceIsReportedNotRemoved)
{
    // Puts a folder with content where the file belongs. unlink doesn't remove folders, and a file
    // can't be renamed over one.
    std::filesystem::create_directories(file() / "inside");
    auto cleared = clear_credentials(m_env);
    ASSERT_FALSE(cleared);
    EXPECT_TRUE(cleared.error().message.starts_with("Failed to remove credentials: ")) << cleared.error().message;
    auto saved = save_credentials(m_env, "1", "2");
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().message.starts_with("Failed to save credentials: ")) << saved.error().message;
    auto loaded = load_credentials(m_env);
    ASSERT_FALSE(loaded);
    // path_exists accepts a folder, so the load goes on to the reading step and fails there, not
    // with the answer for a missing file.
    EXPECT_EQ(loaded.error().message, "Failed to read credentials: Is a directory");
    // All three commands have failed by now, and the folder must still hold its content.
    EXPECT_TRUE(std::filesystem::exists(file() / "inside"));
}

TEST_F(CredentialCommands, WhatIsNotAPlainFileIsRefusedAtOnceAndReplacedBySaving)
{
    struct Case {
        char const* name;
        std::filesystem::path link_to; // empty: the FIFO itself in the file's place
    };
    // The link "elsewhere" is relative and resolves inside the data folder, to the FIFO made in
    // the same round. The device link gets a FIFO too, though it doesn't point to it.
    Case const cases[] = {
        { "FIFO", {} },
        { "link to a FIFO", "elsewhere" },
        { "link to a device", "/dev/null" },
    };
    std::filesystem::create_directories(m_data);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        make_fifo(m_data / "elsewhere");
        // The first case moves the FIFO itself into the file's place; the others leave it there
        // and link.
        if (c.link_to.empty())
            std::filesystem::rename(m_data / "elsewhere", file());
        else
            std::filesystem::create_symlink(c.link_to, file());
        // stat follows the link and opens nothing, so this check counts a FIFO or device as stored
        // and can't wait on it.
        EXPECT_EQ(has_stored_credentials(m_env).value_or(false), true);
        // Opening a FIFO for reading normally waits for a writer, so the load has to recognise it
        // without getting stuck.
        auto loaded = beside_fifo(c.link_to.empty() ? file() : m_data / "elsewhere", [&] { return load_credentials(m_env); });
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().message, "Failed to read credentials: not a regular file");

        ASSERT_TRUE(save_credentials(m_env, "1", "2"));
        // symlink_status doesn't follow links, so this proves that the save replaced the link
        // itself and didn't write through it.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file())));
        auto reloaded = load_credentials(m_env);
        ASSERT_TRUE(reloaded) << reloaded.error().message;
        EXPECT_EQ(reloaded->securecode, "2");
        // Frees the file's name for the next round, where creating a link would fail if it were
        // taken.
        ASSERT_TRUE(clear_credentials(m_env));
        // In the first round the FIFO was moved away, and removing a missing path is no error.
        std::filesystem::remove(m_data / "elsewhere");
    }
}

TEST_F(CredentialCommands, EveryCommandCreatesTheMissingFolder)
{
    struct Case {
        char const* name;
        std::function<bool(CredentialEnvironment const&)> run;
    };
    // Loading and clearing succeed here without a file, so has_value() holds for all four.
    Case const cases[] = {
        { "save", [](auto const& env) { return save_credentials(env, "1", "2").has_value(); } },
        { "load", [](auto const& env) { return load_credentials(env).has_value(); } },
        { "has", [](auto const& env) { return has_stored_credentials(env).has_value(); } },
        { "clear", [](auto const& env) { return clear_credentials(env).has_value(); } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the parent as well, so each command has to create both levels again.
        std::filesystem::remove_all(m_root.path() / "data");
        EXPECT_TRUE(c.run(m_env));
        EXPECT_TRUE(std::filesystem::is_directory(m_data));
    }
}

TEST_F(CredentialCommands, UnresolvedOrUncreatableFolderRejectsEveryCommand)
{
    // A plain file stands where the parent folder belongs, so creating the data folder fails with
    // "Not a directory".
    write_text(m_root.path() / "data", "a file where the folder should be");
    struct Case {
        char const* name;
        std::function<Result<void>(CredentialEnvironment const&)> run;
    };
    // Brings results of different value types to one, so that all four commands fit into the same
    // table; only the error is kept.
    auto drop = [](auto result) -> Result<void> {
        if (!result)
            return tl::unexpected(result.error());
        return {};
    };
    Case const cases[] = {
        { "save", [&](auto const& env) { return drop(save_credentials(env, "1", "2")); } },
        { "load", [&](auto const& env) { return drop(load_credentials(env)); } },
        { "has", [&](auto const& env) { return drop(has_stored_credentials(env)); } },
        { "clear", [&](auto const& env) { return drop(clear_credentials(env)); } },
    };
    // The unresolved round fails before the disk is touched, and the second resolves the path and
    // fails on creating it.
    for (bool resolvable : { false, true }) {
        m_resolvable = resolvable;
        for (auto const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (resolvable ? " uncreatable" : " unresolved"));
            auto result = c.run(m_env);
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().message,
                resolvable ? "Failed to create app data dir: Not a directory" : "Failed to get app data dir: unknown path");
        }
    }
}

TEST_F(CredentialCommands, FailedSaveMayStillCreateTheDeviceIdFile)
{
    m_machine.reset();
    m_resolvable = false;
    // save_credentials gets the device id before it asks for the folder, so the fallback id is
    // already written when the folder fails.
    ASSERT_FALSE(save_credentials(m_env, "1", "2"));
    EXPECT_TRUE(std::filesystem::exists(m_home / DEVICE_ID_FILE_NAME));
}

TEST_F(CredentialCommands, ConcurrentSavesAlwaysLeaveAWholeFile)
{
    // Puts a file in place before the threads start, so a loader that finds none has caught a gap
    // during a replacement.
    ASSERT_TRUE(save_credentials(m_env, "0", "0"));
    std::vector<std::thread> threads;
    // One slot for each thread: savers write 0 to 3 and loaders 4 to 7. As no slot is shared and
    // the vector doesn't grow, no lock is needed.
    std::vector<std::string> failures(8);
    for (int i = 0; i < 4; ++i) {
        // i is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([this, i, &failures] {
            for (int round = 0; round < 20; ++round) {
                if (auto saved = save_credentials(m_env, std::to_string(i), "code"); !saved)
                    failures[static_cast<std::size_t>(i)] = saved.error().message;
            }
        });
        threads.emplace_back([this, i, &failures] {
            for (int round = 0; round < 20; ++round) {
                auto loaded = load_credentials(m_env);
                // success false counts as a failure too, as it means that the file was missing for
                // a moment.
                if (!loaded || !loaded->success)
                    failures[4 + static_cast<std::size_t>(i)] = loaded ? loaded->message : loaded.error().message;
            }
        });
    }
    // The slots may be read only after every thread has ended.
    for (auto& thread : threads)
        thread.join();
    for (auto const& failure : failures)
        EXPECT_EQ(failure, "");
}

}
}
