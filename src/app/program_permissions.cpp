#include "app/program_shell_parts.hpp"

#include "permissions/command_permission_table.hpp"

namespace vorn::app {

namespace {

class ProgramPermissions final : public shell::PermissionChecker {
public:
    std::optional<std::vector<int>> check(std::string_view key, std::string_view window_label, std::string_view page_url) const override
    {
        return permissions::program_permission_table().check(key, window_label, page_url);
    }
};

}

std::shared_ptr<shell::PermissionChecker const> make_program_permission_checker()
{
    return std::make_shared<ProgramPermissions>();
}

}
