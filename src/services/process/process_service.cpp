/*
 * Turns the page's restart and exit calls into requests to the host, which does the actual ending.
 * An accepted call is answered with null before the request is made, and a refused one makes no
 * request.
 */
#include "process_service.hpp"

#include "shell/call_refusals.hpp"

#include <limits>

namespace vorn::services::process {

Result<void> ProcessService::initialise(shell::ServiceHost& host)
{
    m_host = &host;
    return {};
}

void ProcessService::handle(shell::ServiceCall call, shell::Reply reply)
{
    if (call.command == "restart") {
        // Answered first, so the reply does not depend on what still runs once the restart is
        // requested.
        reply(nlohmann::json(nullptr));
        m_host->request_restart();
        return;
    }
    if (call.command == "exit") {
        // A missing code means 0, but an explicit null is kept and then refused as a non-integer.
        auto code = call.args.is_object() ? call.args.value("code", nlohmann::json(0)) : nlohmann::json(0);
        // The type is tested first because get throws on a string. Without the upper bound, 2^40
        // would be cut to its low 32 bits and exit with 0.
        if (!code.is_number_integer() || code.get<long long>() < std::numeric_limits<int>::min() || code.get<long long>() > std::numeric_limits<int>::max())
            return reply(make_error(ErrorCode::InvalidArgument, "exit code must be an integer"));
        reply(nlohmann::json(nullptr));
        m_host->request_exit(static_cast<int>(code.get<long long>()));
        return;
    }
    reply(shell::command_not_supported("plugin:process|" + call.command));
}

}
