/*
 * Checks the form and freshness of the bridge key, and that a builder without a handler of its own
 * leaves calls unanswered.
 */
#include "shell/shell_builder.hpp"

#include <gtest/gtest.h>

namespace vorn::shell {
namespace {

TEST(ShellBuilder, DrawsAFreshZ85KeyEachTime)
{
    auto first = ShellBuilder::create();
    auto second = ShellBuilder::create();
    ASSERT_TRUE(first && second);
    // Z85 writes 4 bytes as 5 characters, so 16 bytes give 20.
    EXPECT_EQ(first->BRIDGE_KEY().size(), 20U);
    EXPECT_NE(first->BRIDGE_KEY(), second->BRIDGE_KEY());
    std::string const alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    for (char c : first->BRIDGE_KEY())
        EXPECT_NE(alphabet.find(c), std::string::npos);
}

TEST(ShellBuilder, DefaultHandlerTakesNoCall)
{
    auto builder = ShellBuilder::create();
    ASSERT_TRUE(builder);
    bool answered = false;
    // The flag would show an answer given by the handler, which must return false and leave the
    // call alone.
    PageCall call { "x", nlohmann::json::object(), "main", "vorn://app/", nullptr, Answer([&](CommandResult const&) { answered = true; }) };
    EXPECT_FALSE(builder->command_handler()(std::move(call)));
    EXPECT_FALSE(answered);
}

}
}
