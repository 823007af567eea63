#pragma once

// The program's embedded page and permission table, seen through the shell's interfaces.

#include "shell/asset_server.hpp"
#include "shell/permission_checker.hpp"

#include <memory>

namespace vorn::app {

[[nodiscard]] std::unique_ptr<shell::AssetServer const> make_program_asset_server();
[[nodiscard]] std::shared_ptr<shell::PermissionChecker const> make_program_permission_checker();

}
