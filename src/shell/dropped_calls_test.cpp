#include "shell/dropped_calls.hpp"

#include <gtest/gtest.h>

namespace vorn::shell {
namespace {

TEST(DroppedCalls, OneLinePerReasonForAWholeBurst)
{
    DroppedCalls dropped;
    EXPECT_TRUE(dropped.note(DropReason::WrongKey));
    for (int i = 0; i < 4999; ++i)
        EXPECT_FALSE(dropped.note(DropReason::WrongKey));
    EXPECT_FALSE(dropped.note(DropReason::NotABridgeMessage));
    EXPECT_EQ(dropped.take_lines(), (std::vector<std::string> {
        "[Bridge] dropped 5000 page calls that did not carry this run's bridge key",
        "[Bridge] dropped 1 page call that was not a bridge message",
    }));

    // The next drop opens a new burst, counted from zero.
    EXPECT_TRUE(dropped.take_lines().empty());
    EXPECT_TRUE(dropped.note(DropReason::NotABridgeMessage));
    EXPECT_FALSE(dropped.note(DropReason::NotABridgeMessage));
    EXPECT_EQ(dropped.take_lines(), (std::vector<std::string> { "[Bridge] dropped 2 page calls that were not bridge messages" }));
    EXPECT_TRUE(dropped.note(DropReason::WrongKey));
    EXPECT_EQ(dropped.take_lines(), (std::vector<std::string> { "[Bridge] dropped 1 page call that did not carry this run's bridge key" }));
}

}
}
