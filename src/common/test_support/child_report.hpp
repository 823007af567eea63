#pragma once

// For tests that change what a process may do (its user, its limits): the change stays in a child.
//
//   auto report = report_from_child([] { ::setuid(65534); return try_something(); });

#include <functional>
#include <optional>
#include <string>

namespace vorn::test {

// Runs `body` in a forked child and answers the text it returned; nothing when the child did not
// finish normally or `body` answered nothing.
[[nodiscard]] std::optional<std::string> report_from_child(std::function<std::optional<std::string>()> const& body);

}
