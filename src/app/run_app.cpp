#include "app/run_app.hpp"

#include "app/app_context.hpp"
#include "app/context_thread.hpp"
#include "app/program_commands.hpp"
#include "app/program_shell_parts.hpp"
#include "common/app_dirs.hpp"
#include "common/data_folders.hpp"
#include "common/launch/spawn_detached.hpp"
#include "common/user_umask.hpp"
#include "files/chosen_paths.hpp"
#include "services/http/http_service.hpp"
#include "services/notification/notification_service.hpp"
#include "services/opener/opener_service.hpp"
#include "services/process/process_service.hpp"
#include "shell/backend.hpp"
#include "shell/dialog_service.hpp"
#include "shell/shell_builder.hpp"

#include <algorithm>
#include <cstdio>

namespace vorn::app {

namespace {

constexpr int STARTUP_FAILURE_EXIT = 101;

int fail_startup(std::string const& report)
{
    std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stderr);
    return STARTUP_FAILURE_EXIT;
}

// The new process is on its own; this one exits 0 either way, but a failure is never silent. It
// gets the user's umask back, or it would take the private one for the user's.
void restart_process(std::vector<std::string> const& arguments)
{
    if (auto started = spawn_detached("/proc/self/exe", arguments); !started)
        std::fprintf(stderr, "restart failed: the program could not be started again: %s\n", started.error().message.c_str());
}

}

int program_entry(int argc, char** argv)
{
    std::vector<std::string> arguments(argv, argv + argc);
    return run_app(arguments);
}

int run_app(std::vector<std::string> const& arguments)
{
    // What the program and WebKit's processes create is the user's alone (cookies, the site's token
    // in local storage, credentials); set before any thread or child process starts.
    restrict_umask();
    auto builder = shell::ShellBuilder::create();
    if (!builder)
        return fail_startup("error while running application: " + builder.error().message);

    // The order is the shell's: opener, HTTP, process, notification, dialog.
    builder->add_service(std::make_unique<services::opener::OpenerService>());
    builder->add_service(std::make_unique<services::http::HttpService>());
    builder->add_service(std::make_unique<services::process::ProcessService>());
    builder->add_service(std::make_unique<services::notification::NotificationService>());
    // A path the user chose to save to is the one place a page-given path may be written.
    builder->add_service(shell::make_dialog_service(
        shell::make_native_dialog_presenter(), [](std::string const& path) { files::remember_user_chosen_path(path); }));

    // Owned by the handler, and through it by the shell, for the whole run. The shell holds the
    // handler itself, so it gets the shim, which forwards each call unchanged.
    auto dispatcher = std::make_shared<CommandDispatcher const>(make_program_dispatcher());
    auto dispatch_command_shim = [dispatcher](shell::PageCall call) { return dispatcher->dispatch_command(std::move(call)); };
    builder->set_command_handler(dispatch_command_shim);
    builder->set_setup_hook([](shell::AppHandle&) -> Result<void> { return {}; });

    std::shared_ptr<shell::AssetServer const> assets = make_program_asset_server();
    auto outcome = run_on_thread<AppContext>(
        CONTEXT_THREAD_NAME, CONTEXT_THREAD_STACK, [assets = std::move(assets)]() mutable { return make_app_context(std::move(assets)); });
    if (auto* failed = std::get_if<ThreadStartFailed>(&outcome))
        return fail_startup("unable to create thread with 8MiB stack: " + failed->os_error);
    if (auto* panicked = std::get_if<ThreadPanicked>(&outcome)) {
        std::fprintf(stderr, "%s\n", panicked->report.c_str());
        return fail_startup("the generated application context failed during creation");
    }
    auto context = std::move(std::get<AppContext>(outcome));

    auto webview_dir = resolve_webview_data_dir(context.config.identity.identifier, process_environment());
    if (!webview_dir)
        return fail_startup("error while running application: web view data folder: " + webview_dir.error().message);
    if (auto app_dir = resolve_app_data_dir(context.config.identity.identifier, process_environment()))
        secure_data_folders(*app_dir, *webview_dir);

    // A process may be started with no arguments at all, not even its own name.
    auto options = arguments.empty() ? arguments.end() : arguments.begin() + 1;
    bool automation = std::find(options, arguments.end(), "--automation") != arguments.end();
    auto ended = shell::run_event_loop(std::move(*builder), shell_config_from(context, *webview_dir, automation));
    if (!ended) {
        if (ended.error().stage == shell::StartupStage::BuildApplication)
            return fail_startup("error while running application: " + ended.error().message);
        return fail_startup("Failed to setup app: " + ended.error().message);
    }
    if (ended->restart) {
        restart_process(arguments);
        return 0;
    }
    return ended->exit_code;
}

}
