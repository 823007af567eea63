#include "commands/command.hpp"
#include "commands/command_table.hpp"

namespace vorn::commands {

shell::CommandResult null_or_error(Result<void> const& done)
{
    if (!done)
        return tl::unexpected(done.error());
    return nlohmann::ordered_json(nullptr);
}

CommandEntry const* find_command(std::span<CommandEntry const> table, std::string_view name)
{
    auto first = std::lower_bound(table.begin(), table.end(), name.size(),
        [](CommandEntry const& entry, std::size_t length) { return entry.name.size() < length; });
    for (auto it = first; it != table.end() && it->name.size() == name.size(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

}
