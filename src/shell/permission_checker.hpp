#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

// Decides whether a service command ("plugin:<group>|<command>") may run for the calling window and page.
class PermissionChecker {
public:
    virtual ~PermissionChecker() = default;
    // The scopes of the admitting grants; none when the call is refused (the router words the refusal).
    [[nodiscard]] virtual std::optional<std::vector<int>> check(
        std::string_view key, std::string_view window_label, std::string_view page_url) const = 0;
};

}
