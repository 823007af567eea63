/*
 * Assembles the program's fixed configuration from constants and derives from it the settings the
 * shell runs with. build_app_context fills in the identity, the main window, the policy, the
 * permissions and the assets. shell_config_from then copies what a run needs and adds what the
 * caller decides for it: the data folder and automation. It only reads the context, so the same
 * one can be used again.
 */
#include "app/app_context.hpp"

#include "app/build_settings.hpp"
#include "app/main_window_rules.hpp"
#include "app/page_fonts.hpp"
#include "app/program_shell_parts.hpp"
#include "app/theme_background.hpp"
#include "app/window_icon.hpp"
#include "permissions/shell_open_rule.hpp"
#include "signin/login_callback.hpp"

#include <array>

namespace vorn::app {

// The package information parses the version text at start-up; a text that could not be parsed
// would fail the build here instead.
static_assert(parse_semantic_version(APP_VERSION).has_value());

std::string program_security_policy()
{
    // The forum too: a check-in falls back to the page's own fetch.
    constexpr std::array<std::string_view, 2> addresses { SITE_URL, FORUM_URL };
    return assets::policy_admitting_origins(CONTENT_SECURITY_POLICY, addresses);
}

AppContext build_app_context(std::shared_ptr<shell::AssetServer const> assets)
{
    AppContext context;
    // Filled by position, and all four members are strings: a swapped pair would still compile.
    context.config.identity = { PRODUCT_NAME, EXECUTABLE_NAME, APP_VERSION, APP_IDENTIFIER };

    shell::WindowSettings main;
    main.label = std::string(MAIN_WINDOW_LABEL);
    main.url = "index.html";
    main.title = MAIN_WINDOW_TITLE;
    main.inner_size = { 1280, 800 };
    main.min_inner_size = shell::Size { 900, 600 };
    main.centred = true;
    main.transparent = true;
    // The page's background from the window's first pixel on, not the engine's white.
    main.background = DARK_PAGE_BACKGROUND;
    // The saved theme can replace the dark colour set above: a stored {"darkMode":false} gives the
    // light one.
    main.stored_background = shell::WindowSettings::StoredColour { std::string(THEME_STORAGE_KEY), stored_theme_background };
    main.font_stacks = page_font_stacks();
    main.has_bridge = true;
    // The window is moved away here, so its settings have to be complete before this line.
    context.config.windows.push_back(std::move(main));

    context.config.security_policy = program_security_policy();
    context.config.build = { "http://localhost:5173", "../ui/dist" };
    context.config.packaging_icons
        = { "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico" };
    context.config.shell_open_rule = permissions::SHELL_OPEN_RULE;
    // value() cannot throw here, because the version is the APP_VERSION text that the assertion
    // above has parsed at compile time.
    context.package = { PRODUCT_NAME, parse_semantic_version(context.config.identity.version).value() };
    context.default_icon = draw_window_icon();
    context.permissions = make_program_permission_checker();
    context.assets = std::move(assets);
    return context;
}

AppContext make_app_context(std::shared_ptr<shell::AssetServer const> assets) { return build_app_context(std::move(assets)); }

shell::ShellConfig shell_config_from(AppContext const& context, std::filesystem::path webview_data_dir, bool automation)
{
    shell::ShellConfig config;
    config.product_name = context.config.identity.product_name;
    config.executable_name = context.config.identity.executable_name;
    // Taken from the parsed version, so "1.8.0" arrives as 1, 8 and 0 without a second parse.
    config.version_major = context.package.version.major;
    config.version_minor = context.package.version.minor;
    config.version_patch = context.package.version.patch;
    config.windows = context.config.windows;
    // Works on the copy made just above, so the context's own window stays without handlers.
    // Windows are matched by label, and one with another label gets none here.
    for (auto& window : config.windows) {
        if (window.label == MAIN_WINDOW_LABEL)
            window.handlers = make_main_window_handlers(automation ? AutomationMode::On : AutomationMode::Off);
    }
    config.assets = context.assets;
    config.permissions = context.permissions;
    config.webview_data_dir = std::move(webview_data_dir);
    config.icon = context.default_icon;
    config.automation = automation;
    config.callback_scheme = std::string(signin::LOGIN_CALLBACK_SCHEME);
    return config;
}

}
