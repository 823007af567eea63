/*
 * Fills the set of command bodies, one for each CommandId. make_command_bodies collects ready
 * functions from the subsystems and gives related ones the same collaborators: one credential
 * environment, one browser configuration, one way to find the data folder. The server query alone
 * has its body here, because it must change threads and turn the query's text into a JSON value.
 */
#include "app/commands.hpp"

#include "accounts/credential_command_bodies.hpp"
#include "app/app_context.hpp"
#include "app/build_settings.hpp"
#include "browser/browser_commands.hpp"
#include "common/app_dirs.hpp"
#include "files/file_commands.hpp"
#include "query/query_server_info.hpp"
#include "signin/login_window.hpp"

namespace vorn::app {

namespace {

// Expects ip at index 0 and port at index 1, the order of QUERY_KEYS. The task takes the strings
// and a copy of the answer with it, since `call` is a reference it could outlive.
void query_server_a2s(std::vector<std::string> args, shell::PageCall const& call)
{
    // The query waits on a socket, so it leaves the worker for the blocking pool.
    TaskRuntime::shared().spawn_blocking([ip = std::move(args[0]), port = std::move(args[1]), answer = call.answer] {
        // Each path through the task ends in an answer; an exception that escaped would leave the
        // page without one.
        try {
            auto text = query::query_server_a2s_json(ip, port);
            // The false turns parser exceptions off, so bad text comes back as a discarded value.
            // The ordered type keeps the keys as the text has them.
            auto value = nlohmann::ordered_json::parse(text, nullptr, false);
            if (value.is_discarded())
                answer(make_error("Query task failed: the result could not be serialised"));
            else
                answer(std::move(value));
        } catch (std::exception const& e) {
            answer(make_error(std::string("Query task failed: ") + e.what()));
        } catch (...) {
            answer(make_error("Query task failed: unknown error"));
        }
    });
}

}

CommandBodies make_command_bodies()
{
    CommandBodies bodies;
    bodies.set(CommandId::QueryServerA2s, query_server_a2s);
    bodies.set(CommandId::WriteTextFile, files::write_text_file_command());
    // A function rather than a path: nothing is resolved on this line, and both monitor commands
    // find the folder the same way.
    auto app_data_dir = [] { return resolve_app_data_dir(APP_IDENTIFIER, process_environment()); };
    bodies.set(CommandId::LoadMonitorData, files::load_monitor_data_command(app_data_dir));
    bodies.set(CommandId::SaveMonitorData, files::save_monitor_data_command(app_data_dir));
    auto credentials = accounts::system_credential_environment(APP_IDENTIFIER);
    bodies.set(CommandId::SaveCredentials, accounts::save_credentials_command(credentials));
    bodies.set(CommandId::LoadCredentials, accounts::load_credentials_command(credentials));
    bodies.set(CommandId::HasStoredCredentials, accounts::has_stored_credentials_command(credentials));
    bodies.set(CommandId::ClearCredentials, accounts::clear_credentials_command(credentials));
    bodies.set(CommandId::GetDeviceFingerprint, accounts::get_device_fingerprint_command(credentials));
    // Sign-in and the window commands share this one configuration, which is const because neither
    // may change it for the other.
    auto sites = std::make_shared<browser::BrowserConfig const>(browser::BrowserSites { FORUM_URL, SITE_URL });
    auto windows = browser::make_browser_commands(sites);
    bodies.set(CommandId::OpenSteamLogin, signin::make_open_steam_login(sites));
    bodies.set(CommandId::OpenForumWindow, windows.open_forum_window);
    bodies.set(CommandId::OpenCheckinPage, windows.open_checkin_page);
    bodies.set(CommandId::OpenUrlInBrowserWindow, windows.open_url_in_browser_window);
    bodies.set(CommandId::CloseWindow, windows.close_window);
    bodies.set(CommandId::OpenForumWithLogin, windows.open_forum_with_login);
    bodies.set(CommandId::ForumNavigate, windows.forum_navigate);
    bodies.set(CommandId::ForumReload, windows.forum_reload);
    bodies.set(CommandId::ForumGoBack, windows.forum_go_back);
    bodies.set(CommandId::ForumGoForward, windows.forum_go_forward);
    bodies.set(CommandId::ForumGetUrl, windows.forum_get_url);
    return bodies;
}

}
