/*
 * Turns constant lists of command names into one permission table. The builder first adds an
 * unscoped grant for each command of each group, then a further grant for each key in the second
 * list, which is where fetch gets its scope number. The finished table is built on the first
 * request and shared by later callers. A command that stands in none of the lists gets no grant
 * here.
 */
#include "permissions/command_permission_table.hpp"
#include "permissions/http_fetch_scope.hpp"

#include <array>

namespace vorn::permissions {

namespace {

// The shell's permission sets that the program grants, by group; keys are "plugin:<group>|<command>".
struct GrantedGroup {
    std::string_view group;
    // Views one of the constant arrays below, which live as long as the program, so nothing is
    // copied.
    std::span<const std::string_view> commands;
};

// The array lengths are deduced, so a name added to a list is granted without any count to update.
// "version" here becomes the key "plugin:app|version".
constexpr std::string_view k_app[] = { "version", "name", "shell_version", "identifier", "bundle_type", "register_listener",
    "remove_listener" };
constexpr std::string_view k_dialog[] = { "message", "ask", "confirm", "open", "save" };
constexpr std::string_view k_event[] = { "listen", "unlisten", "emit", "emit_to" };
// These grants carry no scope; fetch gets its scoped one from k_second_grants.
constexpr std::string_view k_http[] = { "fetch", "fetch_send", "fetch_read_body", "fetch_cancel", "fetch_cancel_body" };
constexpr std::string_view k_image[] = { "new", "from_bytes", "from_path", "rgba", "size" };
constexpr std::string_view k_menu[] = { "new", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup",
    "create_default", "set_as_app_menu", "set_as_window_menu", "text", "set_text", "is_enabled", "set_enabled",
    "set_accelerator", "set_as_windows_menu", "set_as_help_menu", "is_checked", "set_checked", "set_icon" };
constexpr std::string_view k_notification[] = { "is_permission_granted", "request_permission", "notify",
    "register_action_types", "register_listener", "cancel", "get_pending", "remove_active", "get_active", "check_permissions",
    "show", "batch", "list_channels", "delete_channel", "create_channel", "permission_state" };
constexpr std::string_view k_path[] = { "resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename",
    "is_absolute" };
constexpr std::string_view k_process[] = { "exit", "restart" };
constexpr std::string_view k_resources[] = { "close" };
// Only opening: no command that runs a program or talks to one.
constexpr std::string_view k_opener[] = { "open_url" };
// Command names may repeat across groups, as "new" does in image, menu and tray; the group in the
// key keeps them apart.
constexpr std::string_view k_tray[] = { "new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
    "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_show_menu_on_left_click" };
constexpr std::string_view k_webview[] = { "get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools" };
// Reading the window's state and toggling maximize; nothing that closes, moves, resizes or retitles it.
constexpr std::string_view k_window[] = { "get_all_windows", "scale_factor", "inner_position", "outer_position", "inner_size",
    "outer_size", "is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated", "is_resizable",
    "is_maximizable", "is_minimizable", "is_closable", "is_visible", "is_enabled", "title", "current_monitor",
    "primary_monitor", "monitor_from_point", "available_monitors", "cursor_position", "theme", "is_always_on_top",
    "internal_toggle_maximize" };

// The builder walks only this array, so a command list takes effect once it is named here. The
// text on the left becomes the group part of the key.
constexpr GrantedGroup k_groups[] = {
    { "app", k_app },
    { "dialog", k_dialog },
    { "event", k_event },
    { "http", k_http },
    { "image", k_image },
    { "menu", k_menu },
    { "notification", k_notification },
    { "path", k_path },
    { "process", k_process },
    { "resources", k_resources },
    { "opener", k_opener },
    { "tray", k_tray },
    { "webview", k_webview },
    { "window", k_window },
};

// Keys granted a second time by the program's own capability; only fetch's carries a scope.
struct SecondGrant {
    // The complete key, used as it stands, whereas group and command names are joined while the
    // table is built.
    std::string_view key;
    std::optional<int> scope;
};

// Each key here is also produced by k_groups, so it is added twice: "plugin:dialog|save" both
// times without a scope, "plugin:http|fetch" once without and once with HTTP_FETCH_SCOPE_ID.
constexpr std::array k_second_grants = {
    SecondGrant { "plugin:dialog|save", std::nullopt },
    SecondGrant { "plugin:http|fetch", HTTP_FETCH_SCOPE_ID },
    SecondGrant { "plugin:notification|is_permission_granted", std::nullopt },
    SecondGrant { "plugin:notification|notify", std::nullopt },
    SecondGrant { "plugin:notification|request_permission", std::nullopt },
};

// The one place where grants are made: all share "main", "forum" and PageKind::Local and differ
// only in scope, so a change here reaches every command in the table.
Grant program_grant(std::optional<int> scope)
{
    return Grant { { "main", "forum" }, {}, PageKind::Local, scope };
}

CommandPermissionTable build_program_table()
{
    CommandPermissionTable table;
    for (auto const& group : k_groups) {
        for (auto command : group.commands)
            table.add("plugin:" + std::string(group.group) + "|" + std::string(command), program_grant(std::nullopt));
    }
    // Runs after the groups, so the unscoped grant of a repeated key is added first.
    for (auto const& second : k_second_grants)
        table.add(std::string(second.key), program_grant(second.scope));
    return table;
}

}

CommandPermissionTable const& program_permission_table()
{
    // C++ initialises a local static once, even when threads make the first call together; being
    // const, the table can then be shared by reference.
    static const CommandPermissionTable table = build_program_table();
    return table;
}

}
