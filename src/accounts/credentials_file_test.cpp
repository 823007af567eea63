/*
 * Checks, in real temporary folders, that asking for the path creates the folders it needs for the
 * owner alone, that each failure names its step, and that a private replacement swaps the whole
 * file. Each test has a TempFolder of its own, so no files pass from one to the next.
 */
#include "accounts/credentials_file.hpp"

#include "accounts/file_text.hpp"
#include "common/test_support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vorn::accounts {

using namespace vorn::test;
namespace {

AppDataDirResolver resolver_of(std::filesystem::path const& folder)
{
    // Captured by value: the cases below pass temporary paths that are gone by the time the
    // resolver runs.
    return [folder] { return Result<std::filesystem::path>(folder); };
}

TEST(CredentialFile, PathCreatesMissingFoldersPrivately)
{
    TempFolder root;
    auto folder = root.path() / "share" / "com.vorn.server-browser";
    auto path = credentials_file_path(resolver_of(folder));
    ASSERT_TRUE(path) << path.error().message;
    EXPECT_EQ(*path, folder / "credentials.enc");
    EXPECT_EQ(permission_bits(folder), 0700U);
    EXPECT_EQ(permission_bits(root.path() / "share"), 0700U);
    // Asking for the path prepares the folder only; the file appears with the first save.
    EXPECT_FALSE(std::filesystem::exists(*path));

    // An existing folder is no error and keeps its mode.
    ::chmod(folder.c_str(), 0750);
    EXPECT_TRUE(credentials_file_path(resolver_of(folder)));
    EXPECT_TRUE(credentials_file_path(resolver_of(folder.string() + "/")));
    EXPECT_EQ(permission_bits(folder), 0750U);
}

TEST(CredentialFile, PathFailuresCarryTheirPrefix)
{
    TempFolder root;
    write_text(root.path() / "plain-file", "x");
    struct Case {
        char const* name;
        AppDataDirResolver resolver;
        std::string_view expected;
    };
    // In the second case a parent is a plain file, in the third the folder itself is; both must
    // end in the same message.
    Case const cases[] = {
        { "unresolved", [] { return Result<std::filesystem::path>(make_error(ErrorCode::NotFound, "unknown path")); },
            "Failed to get app data dir: unknown path" },
        { "a file in the way", resolver_of(root.path() / "plain-file" / "app"), "Failed to create app data dir: Not a directory" },
        { "the folder is a file", resolver_of(root.path() / "plain-file"), "Failed to create app data dir: Not a directory" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = credentials_file_path(c.resolver);
        ASSERT_FALSE(path);
        EXPECT_EQ(path.error().message, c.expected);
    }
} // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): clang 14 does not model destroying the cases array

TEST(CredentialFile, ReplacementIsPrivateWholeAndLeavesNoTemporaryFile)
{
    TempFolder root;
    auto path = root.path() / "credentials.enc";
    // With a mask of 0 a file created as 0666 would show as 0666; a mask of 077 would hide that
    // behind 0600.
    auto old_mask = ::umask(0);
    ASSERT_TRUE(replace_file_privately(path, "first", MAX_CREDENTIALS_FILE_BYTES));
    ::umask(old_mask);
    EXPECT_EQ(permission_bits(path), 0600U);
    write_text(path, "a much longer old content than the next one");
    ::chmod(path.c_str(), 0644);
    // The old text is longer, so writing in place without truncating would leave its tail behind
    // "second", and the 0644 set above must not carry over.
    ASSERT_TRUE(replace_file_privately(path, "second", MAX_CREDENTIALS_FILE_BYTES));
    EXPECT_EQ(read_text(path), "second");
    EXPECT_EQ(permission_bits(path), 0600U);
    std::size_t entries = 0;
    for ([[maybe_unused]] auto const& entry : std::filesystem::directory_iterator(root.path()))
        ++entries;
    EXPECT_EQ(entries, 1U);

    // The parent folder is not created here, unlike in credentials_file_path.
    auto into_folder = replace_file_privately(root.path() / "missing" / "credentials.enc", "x", MAX_CREDENTIALS_FILE_BYTES);
    ASSERT_FALSE(into_folder);
    EXPECT_EQ(into_folder.error().message, "No such file or directory");
}

}
}
