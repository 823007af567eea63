/*
 * Answers the page's open_url call: the arguments are checked on the calling thread, and only an
 * admitted address is handed to a blocking job that launches it. Each path replies exactly once,
 * either with the refusal or with the job's outcome. The host given to initialise is kept as a
 * plain pointer, so it must be set before the first call and outlive the service's use of it.
 */
#include "opener_service.hpp"

#include "common/launch/launch_uri.hpp"
#include "permissions/shell_open_rule.hpp"
#include "services_page_sources.hpp"
#include "shell/call_refusals.hpp"

#include <exception>

namespace vorn::services::opener {

Result<void> OpenerService::initialise(shell::ServiceHost& host)
{
    m_host = &host;
    return {};
}

std::string OpenerService::page_script() const
{
    // Does not touch the host, so it also works on a service that was never initialised.
    return std::string(LINK_OPENER_PAGE_SCRIPT);
}

void OpenerService::handle(shell::ServiceCall call, shell::Reply reply)
{
    if (call.command != "open_url")
        return reply(shell::command_not_supported("plugin:opener|" + call.command));
    auto const& args = call.args;
    if (!args.is_object() || !args.contains("url") || !args["url"].is_string())
        return reply(make_error(ErrorCode::InvalidArgument, "missing url"));
    // Which program runs is the desktop's choice alone, never the page's.
    if (auto with = args.find("with"); with != args.end() && !with->is_null())
        return reply(make_error(ErrorCode::NotAllowed, "opening with a chosen program is not supported"));
    auto url = args["url"].get<std::string>();
    if (auto allowed = permissions::check_shell_open(url); !allowed)
        return reply(tl::unexpected(allowed.error()));
    // The rule's "." takes a NUL, but the handler would get the text only up to it.
    if (url.find('\0') != std::string::npos)
        return reply(make_error(ErrorCode::NotAllowed, "Scoped command argument at position 0 was found, but holds a NUL character"));
    // The job owns the address and the reply because handle returns before the launch ends; the
    // reply is then called from the job.
    m_host->spawn_blocking([url = std::move(url), reply = std::move(reply)] {
        Result<void> launched;
        // An exception that got past this point would skip the reply below and leave the page
        // waiting.
        try {
            launched = launch_default_for_uri(url);
        } catch (std::exception const& error) {
            launched = make_error(ErrorCode::Failed, std::string("failed to open: ") + error.what());
        }
        // Success carries no value, so the page gets null; an error passes through unchanged.
        reply(launched.transform([] { return nlohmann::json(nullptr); }));
    });
}

}
