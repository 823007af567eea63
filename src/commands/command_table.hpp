#pragma once

// A table of commands, sorted once so that a name is looked up among those of its length only.
//
//   constexpr auto TABLE = make_command_table(FILE_COMMANDS, CREDENTIAL_COMMANDS);
//   if (auto const* entry = find_command(TABLE, "load_monitor_data")) ...

#include "commands/command.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vorn::commands {

// The subsystems' entries in one array, ordered by name length.
template<std::size_t... Sizes>
constexpr auto make_command_table(std::array<CommandEntry, Sizes> const&... groups)
{
    std::array<CommandEntry, (Sizes + ... + 0)> table {};
    std::size_t next = 0;
    ((next = std::copy(groups.begin(), groups.end(), table.begin() + next) - table.begin()), ...);
    std::sort(table.begin(), table.end(), [](CommandEntry const& a, CommandEntry const& b) { return a.name.size() < b.name.size(); });
    return table;
}

// Exact match: same length, same bytes. Narrowed by length first so a miss costs almost nothing.
[[nodiscard]] CommandEntry const* find_command(std::span<CommandEntry const> table, std::string_view name);

}
