/*
 * Builds the list of callable commands at compile time, ordered by name length, and looks names up
 * in it. make_table writes the rows by subject and sorts them once; both public functions read the
 * constant result, so concurrent lookups need no lock. Each row views one of the constant key
 * arrays, which live as long as the program.
 */
#include "app/command_table.hpp"

#include <algorithm>

namespace vorn::app {

namespace {

// An array needs at least one element, so this holds a filler that none() leaves out of its span.
constexpr std::string_view NO_KEYS[] = { "" };
constexpr std::string_view QUERY_KEYS[] = { "ip", "port" };
constexpr std::string_view WRITE_KEYS[] = { "path", "contents" };
constexpr std::string_view SAVE_CREDENTIAL_KEYS[] = { "steamid64", "securecode" };
constexpr std::string_view LOGIN_KEYS[] = { "loginUrl" };
constexpr std::string_view BROWSER_WINDOW_KEYS[] = { "windowLabel", "url", "title" };
constexpr std::string_view CLOSE_KEYS[] = { "windowLabel" };
constexpr std::string_view FORUM_LOGIN_KEYS[] = { "uid", "auth" };
constexpr std::string_view URL_KEYS[] = { "url" };
constexpr std::string_view DATA_KEYS[] = { "data" };

constexpr std::span<std::string_view const> none() { return std::span(NO_KEYS, 0); }

// Sorted by name length so lookup can jump to the candidates of one length.
constexpr auto make_table()
{
    // Keep COMMAND_COUNT equal to the number of rows: one row too many does not compile, while one
    // too few leaves an empty-named entry that sorts to the front.
    std::array<CommandSpec, COMMAND_COUNT> table { {
        { CommandId::QueryServerA2s, "query_server_a2s", QUERY_KEYS },
        { CommandId::WriteTextFile, "write_text_file", WRITE_KEYS },
        { CommandId::SaveCredentials, "save_credentials", SAVE_CREDENTIAL_KEYS },
        { CommandId::LoadCredentials, "load_credentials", none() },
        { CommandId::HasStoredCredentials, "has_stored_credentials", none() },
        { CommandId::ClearCredentials, "clear_credentials", none() },
        { CommandId::GetDeviceFingerprint, "get_device_fingerprint", none() },
        { CommandId::OpenSteamLogin, "open_steam_login", LOGIN_KEYS },
        { CommandId::OpenForumWindow, "open_forum_window", none() },
        { CommandId::OpenCheckinPage, "open_checkin_page", none() },
        { CommandId::OpenUrlInBrowserWindow, "open_url_in_browser_window", BROWSER_WINDOW_KEYS },
        { CommandId::CloseWindow, "close_window", CLOSE_KEYS },
        { CommandId::OpenForumWithLogin, "open_forum_with_login", FORUM_LOGIN_KEYS },
        { CommandId::ForumNavigate, "forum_navigate", URL_KEYS },
        { CommandId::ForumReload, "forum_reload", none() },
        { CommandId::ForumGoBack, "forum_go_back", none() },
        { CommandId::ForumGoForward, "forum_go_forward", none() },
        { CommandId::ForumGetUrl, "forum_get_url", none() },
        { CommandId::LoadMonitorData, "load_monitor_data", none() },
        { CommandId::SaveMonitorData, "save_monitor_data", DATA_KEYS },
    } };
    // Names of equal length end up in no promised order; find_command compares every one of them,
    // so it does not matter.
    std::sort(table.begin(), table.end(), [](CommandSpec const& a, CommandSpec const& b) {
        return a.name.size() < b.name.size();
    });
    return table;
}

constexpr auto TABLE = make_table();

}

std::span<CommandSpec const> all_commands() { return TABLE; }

std::optional<CommandSpec> find_command(std::string_view name)
{
    // For "query_server", 12 characters, this lands on the first 12-character name; "close_window"
    // and "forum_reload" are compared, then the first 13-character name ends the walk with no
    // match.
    auto first = std::lower_bound(TABLE.begin(), TABLE.end(), name.size(),
        [](CommandSpec const& spec, std::size_t length) { return spec.name.size() < length; });
    for (auto it = first; it != TABLE.end() && it->name.size() == name.size(); ++it) {
        if (it->name == name)
            return *it;
    }
    return std::nullopt;
}

}
