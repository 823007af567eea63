#pragma once

// Error texts in test tables: the whole text, or only its start where the rest comes from the
// system (an expected text ending in ": " is a prefix).

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace vorn::test {

[[nodiscard]] inline ::testing::AssertionResult matches_error_text(std::string const& message, std::string_view expected)
{
    bool const matches = expected.ends_with(": ") ? message.starts_with(expected) : message == expected;
    if (matches)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "error \"" << message << "\", expected " << (expected.ends_with(": ") ? "a text starting " : "") << '"' << expected << '"';
}

} // namespace vorn::test
