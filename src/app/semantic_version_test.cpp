#include "app/semantic_version.hpp"

#include <gtest/gtest.h>

namespace vorn::app {
namespace {

TEST(SemanticVersion, ReadsTheThreeNumbers)
{
    struct Case {
        char const* text;
        SemanticVersion version;
    };
    constexpr Case CASES[] = {
        { "1.8.0", { 1, 8, 0 } },
        { "0.0.0", { 0, 0, 0 } },
        { "10.20.30", { 10, 20, 30 } },
        { "2147483647.0.1", { 2147483647, 0, 1 } },
    };
    for (auto const& c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_semantic_version(c.text), c.version);
    }
}

TEST(SemanticVersion, RefusesWhatIsNotAVersion)
{
    for (char const* text : { "", "1", "1.8", "1.8.", "1.8.0.0", "01.8.0", "1.08.0", "1.8.00", "v1.8.0", " 1.8.0", "1.8.0 ",
             "1..0", "1.8.x", "-1.8.0", "+1.8.0", "1.8.0-beta", "1.8.0+build", "2147483648.0.0" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_semantic_version(text), std::nullopt);
    }
}

}
}
