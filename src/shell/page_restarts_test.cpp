/*
 * Feeds made-up times to PageRestarts, so a minute passes without any waiting, and compares the
 * answers with a table. The wording of the log line is checked separately for each of the three
 * answers.
 */
#include "shell/page_restarts.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vorn::shell {
namespace {

using std::chrono::seconds;

// One window's history: answers[i] is what the end at ends[i] must get, so both lists have the
// same length.
struct Case {
    char const* name;
    // Seconds since the window opened at which its page ended.
    std::vector<int> ends;
    std::vector<PageEnd> answers;
};

TEST(PageRestarts, StopsAtTheThirdEndWithinAMinuteAndStaysStopped)
{
    auto const R = PageEnd::Reload;
    auto const S = PageEnd::Stop;
    auto const D = PageEnd::Stopped;
    // In the case with 109, the end at 100 drops 0 and leaves 50 and 100; at 109 the end at 50 is
    // 59 s old and still counts, which makes three.
    std::vector<Case> const cases {
        { "two ends are reloaded", { 0, 1 }, { R, R } },
        { "three at once stop", { 5, 5, 5 }, { R, R, S } },
        { "three within a minute stop", { 0, 30, 59 }, { R, R, S } },
        { "a minute apart is not within one", { 0, 30, 60 }, { R, R, R } },
        { "only the last minute counts", { 0, 50, 100, 109 }, { R, R, R, S } },
        { "now and then for good", { 0, 61, 122, 183, 244, 305 }, { R, R, R, R, R, R } },
        { "after the stop nothing is reloaded", { 0, 1, 2, 3, 500 }, { R, R, S, D, D } },
    };
    // Any fixed start would do, since page_ended looks only at differences between times.
    auto const opened = PageRestarts::Clock::time_point {} + std::chrono::hours(1);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PageRestarts restarts;
        std::vector<PageEnd> answers;
        for (int end : c.ends)
            answers.push_back(restarts.page_ended(opened + seconds(end)));
        EXPECT_EQ(answers, c.answers);
    }
}

TEST(PageRestarts, LinesNameTheWindowAndTheCause)
{
    EXPECT_EQ(page_end_line("main", "crashed", PageEnd::Reload), "[Shell] the page of window main ended (crashed); loading it again");
    EXPECT_EQ(page_end_line("forum", "exceeded its memory limit", PageEnd::Stop),
        "[Shell] the page of window forum ended (exceeded its memory limit) for the third time within a minute; it is not loaded again");
    EXPECT_EQ(page_end_line("forum", "crashed", PageEnd::Stopped), "[Shell] the page of window forum ended (crashed); it stays stopped");
}

}
}
