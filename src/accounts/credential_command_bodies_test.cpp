/*
 * Runs the credential commands directly over an environment inside a temporary folder, without a
 * page or a pool. One test walks through save, check, load, fingerprint and clear on the same
 * folder, so each step depends on the one before. The other makes the data folder unresolvable and
 * expects the same error from every command that needs it.
 */
#include "accounts/credential_command_bodies.hpp"

#include "accounts/credential_commands.hpp"
#include "common/test_support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace vorn::accounts {

using namespace vorn::test;
namespace {

// The services a command sees, over one credential environment.
struct Services {
    explicit Services(CredentialEnvironment env) { services.credentials = std::make_shared<CredentialEnvironment const>(std::move(env)); }
    // Must stand before context, as members are initialised in the order of their declaration and
    // context is built from this one.
    commands::CommandServices services;
    commands::CommandContext context { services, nullptr };
};

// Fixes the machine id, home folder and clock, so results don't depend on the host. The lambdas
// hold copies of root and outlive the argument.
CredentialEnvironment environment_in(std::filesystem::path const& root, bool resolvable = true)
{
    return CredentialEnvironment {
        [root, resolvable]() -> Result<std::filesystem::path> {
            if (!resolvable)
                return make_error(ErrorCode::NotFound, "unknown path");
            return root / "data";
        },
        DevicePlatform { [] { return Result<std::string>(std::string("machine")); }, [root] { return std::optional(root); } },
        [] { return std::uint64_t { 1 }; },
    };
}

TEST(CredentialCommandBodies, AnswerThePageWithRecordsTruthAndText)
{
    TempFolder root;
    Services env(environment_in(root.path()));
    auto saved = save_credentials_command({ "76561198000000001", "secure" }, env.context);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(saved->dump(), R"({"success":true,"message":"凭据已安全保存","steamid64":"76561198000000001","securecode":null})");
    // A failure becomes JSON null here, which equals neither true nor false, so it can't pass for
    // an answer.
    EXPECT_EQ(has_stored_credentials_command({}, env.context).value_or(nullptr), true);

    auto loaded = load_credentials_command({}, env.context);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(loaded->dump(), R"({"success":true,"message":"凭据加载成功","steamid64":"76561198000000001","securecode":"secure"})");

    auto fingerprint = get_device_fingerprint_command({}, env.context);
    ASSERT_TRUE(fingerprint);
    ASSERT_TRUE(fingerprint->is_string());
    // An id made from a machine id has 64 characters; the fallback id has 32.
    EXPECT_EQ(fingerprint->get<std::string>().size(), 64U);

    auto cleared = clear_credentials_command({}, env.context);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->dump(), R"({"success":true,"message":"凭据已清除","steamid64":null,"securecode":null})");
    EXPECT_EQ(has_stored_credentials_command({}, env.context).value_or(nullptr), false);
}

TEST(CredentialCommandBodies, FailuresRejectWithTheirText)
{
    TempFolder root;
    Services env(environment_in(root.path(), false));
    // All four run before the first check. The fingerprint is left out because it needs no data
    // folder.
    for (auto const& result : { save_credentials_command({ "1", "2" }, env.context), load_credentials_command({}, env.context),
             has_stored_credentials_command({}, env.context), clear_credentials_command({}, env.context) }) {
        ASSERT_FALSE(result);
        // A returned error keeps its own text; the "Credential task failed: " prefix is for
        // exceptions.
        EXPECT_EQ(result.error().message, "Failed to get app data dir: unknown path");
    }
}

}
}
