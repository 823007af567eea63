/*
 * Checks that a JSON file and single key/value pairs fill the same ServerSettings, and that
 * refused input comes back with an exact message. The file tests write a temporary file, apply it
 * and remove it; the others call apply_setting directly. Every case starts from a default
 * ServerSettings, so no value carries over.
 */
#include "server_settings.hpp"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

namespace vorn::fake {
namespace {

TEST(ServerSettings, FlagsAndFileShareTheirKeys)
{
    const std::string path = ::testing::TempDir() + "fake-server-settings.json";
    {
        // The inner block closes the stream, so the JSON is on disk before apply_settings_file
        // opens it.
        std::ofstream file(path);
        file << R"({"name": "From file", "players": 3, "max_players": 68, "type": "p", "environment": 0, "vac": false,
                   "challenge": "required", "lifetime_seconds": 7})";
    }
    ServerSettings settings;
    ASSERT_TRUE(apply_settings_file(settings, path));
    // Applied after the file, so the later value wins: players goes from 3 to 4 and the other keys
    // keep what the file gave.
    ASSERT_TRUE(apply_setting(settings, "players", "4"));
    std::remove(path.c_str());

    EXPECT_EQ(settings.server.info.name, "From file");
    EXPECT_EQ(settings.server.info.players, 4);
    EXPECT_EQ(settings.server.info.max_players, 68);
    EXPECT_EQ(settings.server.info.server_type, 'p');
    EXPECT_EQ(settings.server.info.environment, 0);
    EXPECT_FALSE(settings.server.info.vac);
    EXPECT_EQ(settings.server.challenge, ChallengeMode::Required);
    EXPECT_EQ(settings.lifetime_seconds, 7u);
}

TEST(ServerSettings, AFileNestedPastTheLimitIsRefused)
{
    const std::string path = ::testing::TempDir() + "fake-server-deep-settings.json";
    auto const apply = [&](std::size_t depth) {
        {
            std::ofstream file(path);
            file << R"({"name":)" << std::string(depth, '[') << std::string(depth, ']') << "}";
        }
        ServerSettings settings;
        auto applied = apply_settings_file(settings, path);
        std::remove(path.c_str());
        // transform runs only on success, so a refusal passes through with its message intact.
        return applied.transform([&] { return settings.server.info.name; });
    };
    // The settings object is the first level; a value that is not a text is set as its JSON.
    EXPECT_EQ(apply(511).value_or("(refused)"), std::string(511, '[') + std::string(511, ']'));
    // 512 arrays inside the object make 513 levels, the first depth refused; 511 arrays make
    // exactly 512 and pass.
    EXPECT_EQ(apply(512).error().message, path + ": JSON nests deeper than 512 levels");
    EXPECT_EQ(apply(200'000).error().message, path + ": JSON nests deeper than 512 levels");
}

TEST(ServerSettings, RefusesBadValuesWithTheKeyNamed)
{
    ServerSettings settings;
    EXPECT_EQ(apply_setting(settings, "players", "256").error().message, "players: expected a number from 0 to 255");
    EXPECT_EQ(apply_setting(settings, "reply", "loud").error().message,
        "reply: expected info, silent, oversize, short, wrong-type or echo");
    // Four hex digits are only two bytes.
    EXPECT_EQ(apply_setting(settings, "challenge_hex", "0102").error().message, "challenge_hex: expected 4 bytes of hex");
    EXPECT_EQ(apply_setting(settings, "colour", "red").error().message, "unknown setting: colour");
}

TEST(ServerSettings, ReplayHexSelectsTheReplay)
{
    ServerSettings settings;
    // Setting the bytes also switches the reply kind, with no separate "reply" key; twelve digits
    // give six bytes.
    ASSERT_TRUE(apply_setting(settings, "replay_hex", "ffffffff4900"));
    EXPECT_EQ(settings.server.reply, ReplyKind::Replay);
    EXPECT_EQ(settings.server.replay, (std::vector<std::uint8_t> { 0xFF, 0xFF, 0xFF, 0xFF, 0x49, 0x00 }));
}

}
}
