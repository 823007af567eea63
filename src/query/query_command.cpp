#include "query/query_command.hpp"

#include "query/query_server_info.hpp"

namespace vorn::query {

shell::CommandResult run_server_query_task(QueryServerArgs const& args, commands::CommandContext&)
{
    // The bridge's answer replaces invalid UTF-8 in the caller's texts when it writes this out.
    return server_info_json(query_server_info(args.ip, args.port));
}

}
