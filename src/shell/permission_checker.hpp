#pragma once

#include "common/error.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

// Decides whether a service command ("plugin:<group>|<command>") may run for the calling window and page.
class PermissionChecker {
public:
    virtual ~PermissionChecker() = default;
    // The scopes of the admitting grants, or the rejection text for the page.
    [[nodiscard]] virtual Result<std::vector<int>> check(
        std::string_view key, std::string_view window_label, std::string_view page_url) const = 0;
};

}
