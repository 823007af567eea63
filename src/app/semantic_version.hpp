#pragma once

// A version text read by the semantic-versioning rules: MAJOR.MINOR.PATCH, each a decimal number
// without a leading zero.
//
//   parse_semantic_version("1.8.0")    // SemanticVersion { 1, 8, 0 }
//   parse_semantic_version("1.08.0")   // nullopt
//
// Pre-release and build suffixes ("1.8.0-beta", "1.8.0+abc") are refused: the program's version
// carries none, and the package information has no place for them.

#include <compare>
#include <limits>
#include <optional>
#include <string_view>

namespace vorn::app {

struct SemanticVersion {
    int major { 0 };
    int minor { 0 };
    int patch { 0 };

    friend constexpr auto operator<=>(SemanticVersion const&, SemanticVersion const&) = default;
};

namespace detail {

// One numeric part from the front of `text`, which it consumes.
constexpr std::optional<int> take_version_number(std::string_view& text)
{
    std::size_t length = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9')
        ++length;
    if (length == 0 || (length > 1 && text[0] == '0'))
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        int digit = text[i] - '0';
        if (value > (std::numeric_limits<int>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    text.remove_prefix(length);
    return value;
}

}

[[nodiscard]] constexpr std::optional<SemanticVersion> parse_semantic_version(std::string_view text)
{
    auto major = detail::take_version_number(text);
    if (!major || !text.starts_with('.'))
        return std::nullopt;
    text.remove_prefix(1);
    auto minor = detail::take_version_number(text);
    if (!minor || !text.starts_with('.'))
        return std::nullopt;
    text.remove_prefix(1);
    auto patch = detail::take_version_number(text);
    if (!patch || !text.empty())
        return std::nullopt;
    return SemanticVersion { *major, *minor, *patch };
}

}
