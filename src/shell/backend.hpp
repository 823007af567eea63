#pragma once

// The event loop of the one backend. It owns the process from `run_event_loop` on.

#include "common/error.hpp"
#include "shell/asset_server.hpp"
#include "shell/permission_checker.hpp"
#include "shell/shell_builder.hpp"
#include "shell/window_settings.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorn::shell {

struct Icon {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> rgba;
};

struct ShellConfig {
    std::string product_name;
    std::string executable_name;
    int version_major { 0 };
    int version_minor { 0 };
    int version_patch { 0 };
    std::vector<WindowSettings> windows;
    std::shared_ptr<AssetServer const> assets;
    std::shared_ptr<PermissionChecker const> permissions;
    std::filesystem::path webview_data_dir;
    Icon icon;
    bool automation { false };
    // A scheme of the program's own that no page ever loads (the sign-in callback's); empty: none.
    std::string callback_scheme;
};

enum class StartupStage {
    BuildApplication,
    SetupApplication,
};

struct StartupFailure {
    StartupStage stage;
    std::string message;
};

struct LoopOutcome {
    int exit_code { 0 };
    bool restart { false };
};

[[nodiscard]] tl::expected<LoopOutcome, StartupFailure> run_event_loop(ShellBuilder builder, ShellConfig config);

}
