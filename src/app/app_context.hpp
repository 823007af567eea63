#pragma once

// The one immutable configuration of a run, built once on the context thread from constants.
//
//   AppContext context = make_app_context(std::move(assets));
//   context.config.windows.front().title   // "Vorn Server Browser - 游戏服务器浏览器"

#include "app/semantic_version.hpp"
#include "assets/content_security_policy.hpp"
#include "shell/asset_server.hpp"
#include "shell/backend.hpp"
#include "shell/permission_checker.hpp"
#include "shell/window_settings.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::app {

struct AppIdentity {
    std::string product_name;
    std::string executable_name;
    std::string version;
    std::string identifier;
};

struct BuildSettings {
    std::string dev_url;
    std::string dist_dir;
};

struct AppConfig {
    AppIdentity identity;
    std::vector<shell::WindowSettings> windows;
    std::string security_policy;
    BuildSettings build;
    std::vector<std::string> packaging_icons;
    std::string shell_open_rule;
};

struct PackageInfo {
    std::string name;
    SemanticVersion version;
};

struct AppContext {
    AppConfig config;
    PackageInfo package;
    shell::Icon default_icon;
    std::shared_ptr<shell::PermissionChecker const> permissions;
    std::shared_ptr<shell::AssetServer const> assets;
};

inline constexpr char const* PRODUCT_NAME = "Vorn Server Browser";
inline constexpr char const* EXECUTABLE_NAME = "vorn-server-browser";
inline constexpr char const* APP_VERSION = "1.8.0";
inline constexpr char const* APP_IDENTIFIER = "com.vorn.server-browser";
inline constexpr std::string_view MAIN_WINDOW_LABEL = "main";
inline constexpr char const* MAIN_WINDOW_TITLE = "Vorn Server Browser - 游戏服务器浏览器";
// One text for the context and for the policy every HTML answer carries.
inline constexpr std::string_view CONTENT_SECURITY_POLICY = assets::PAGE_CONTENT_SECURITY_POLICY;

// The policy of this build: CONTENT_SECURITY_POLICY, admitting the site's and the forum's origins when they have
// a port of their own.
[[nodiscard]] std::string program_security_policy();

[[nodiscard]] AppContext build_app_context(std::shared_ptr<shell::AssetServer const> assets);

// The body of the context thread: it owns the asset table and builds the context around it.
[[nodiscard]] AppContext make_app_context(std::shared_ptr<shell::AssetServer const> assets);

// The shell's view of the context for one run.
[[nodiscard]] shell::ShellConfig shell_config_from(AppContext const& context, std::filesystem::path webview_data_dir, bool automation);

}
