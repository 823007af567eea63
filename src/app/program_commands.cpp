#include "app/program_commands.hpp"

#include "accounts/credential_command_bodies.hpp"
#include "accounts/credential_commands.hpp"
#include "app/app_context.hpp"
#include "app/build_settings.hpp"
#include "browser/browser_commands.hpp"
#include "commands/command_table.hpp"
#include "common/app_dirs.hpp"
#include "files/chosen_paths.hpp"
#include "files/file_commands.hpp"
#include "query/query_command.hpp"
#include "signin/login_window.hpp"

namespace vorn::app {

namespace {

// A new command goes into its subsystem's list; this line only names the lists.
constexpr auto PROGRAM_COMMANDS = commands::make_command_table(
    query::QUERY_COMMANDS, files::FILE_COMMANDS, accounts::CREDENTIAL_COMMANDS, signin::SIGNIN_COMMANDS, browser::BROWSER_COMMANDS);

}

std::span<commands::CommandEntry const> program_commands() { return PROGRAM_COMMANDS; }

commands::CommandServices program_command_services()
{
    commands::CommandServices services;
    services.app_data_dir = [] { return resolve_app_data_dir(APP_IDENTIFIER, process_environment()); };
    services.chosen_paths = &files::user_chosen_paths();
    services.credentials = std::make_shared<accounts::CredentialEnvironment const>(accounts::system_credential_environment(APP_IDENTIFIER));
    services.browser = std::make_shared<browser::BrowserConfig const>(browser::BrowserSites { FORUM_URL, SITE_URL });
    return services;
}

CommandDispatcher make_program_dispatcher()
{
    return CommandDispatcher(
        program_commands(), program_command_services(), [](Task task) { TaskRuntime::shared().spawn(std::move(task)); },
        [](Task task) { TaskRuntime::shared().spawn_blocking(std::move(task)); });
}

}
