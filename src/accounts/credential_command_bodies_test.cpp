#include "accounts/credential_command_bodies.hpp"

#include "common/test_support/temp_folder.hpp"

#include <future>
#include <gtest/gtest.h>

namespace vorn::accounts {

using namespace vorn::test;
namespace {

shell::CommandResult run(CredentialCommandBody const& body, std::vector<std::string> args)
{
    auto promise = std::make_shared<std::promise<shell::CommandResult>>();
    auto future = promise->get_future();
    shell::PageCall call { "credential command", nlohmann::json::object(), "main", "vorn://app/index.html", nullptr,
        shell::Answer([promise](shell::CommandResult result) { promise->set_value(std::move(result)); }) };
    body(std::move(args), call);
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return make_error("no answer");
    return future.get();
}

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
    auto env = environment_in(root.path());
    auto saved = run(save_credentials_command(env), { "76561198000000001", "secure" });
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(saved->dump(), R"({"success":true,"message":"凭据已安全保存","steamid64":"76561198000000001","securecode":null})");
    EXPECT_EQ(run(has_stored_credentials_command(env), {}).value_or(nullptr), true);

    auto loaded = run(load_credentials_command(env), {});
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(loaded->dump(), R"({"success":true,"message":"凭据加载成功","steamid64":"76561198000000001","securecode":"secure"})");

    auto fingerprint = run(get_device_fingerprint_command(env), {});
    ASSERT_TRUE(fingerprint);
    ASSERT_TRUE(fingerprint->is_string());
    EXPECT_EQ(fingerprint->get<std::string>().size(), 64U);

    auto cleared = run(clear_credentials_command(env), {});
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->dump(), R"({"success":true,"message":"凭据已清除","steamid64":null,"securecode":null})");
    EXPECT_EQ(run(has_stored_credentials_command(env), {}).value_or(nullptr), false);
}

TEST(CredentialCommandBodies, FailuresRejectWithTheirText)
{
    TempFolder root;
    auto env = environment_in(root.path(), false);
    for (auto const& body : { save_credentials_command(env), load_credentials_command(env), has_stored_credentials_command(env),
             clear_credentials_command(env) }) {
        auto result = run(body, { "1", "2" });
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, "Failed to get app data dir: unknown path");
    }
}

}
}
