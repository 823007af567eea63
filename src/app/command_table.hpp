#pragma once

// The program's command surface: every name the page may call, with its argument keys in order.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace vorn::app {

enum class CommandId {
    QueryServerA2s,
    WriteTextFile,
    SaveCredentials,
    LoadCredentials,
    HasStoredCredentials,
    ClearCredentials,
    GetDeviceFingerprint,
    OpenSteamLogin,
    OpenForumWindow,
    OpenCheckinPage,
    OpenUrlInBrowserWindow,
    CloseWindow,
    OpenForumWithLogin,
    ForumNavigate,
    ForumReload,
    ForumGoBack,
    ForumGoForward,
    ForumGetUrl,
    LoadMonitorData,
    SaveMonitorData,
};

struct CommandSpec {
    CommandId id;
    std::string_view name;
    std::span<std::string_view const> keys;
};

inline constexpr std::size_t COMMAND_COUNT = 20;

[[nodiscard]] std::span<CommandSpec const> all_commands();

// Exact match: same length, same bytes. Narrowed by length first so a miss costs almost nothing.
[[nodiscard]] std::optional<CommandSpec> find_command(std::string_view name);

}
