#pragma once

// The live query command: the blocking UDP query on the runtime's blocking pool, answered with
// the ServerInfo record, also when the query itself failed.
//
//   auto info = run_server_query_task({ "127.0.0.1", "27015" }, context);   // {"success":…, …}

#include "commands/command.hpp"

#include <array>
#include <string>

namespace vorn::query {

struct QueryServerArgs {
    std::string ip;
    std::string port;
    static constexpr auto keys()
    {
        return std::array { commands::Key<QueryServerArgs> { "ip", &QueryServerArgs::ip },
            commands::Key<QueryServerArgs> { "port", &QueryServerArgs::port } };
    }
};

[[nodiscard]] shell::CommandResult run_server_query_task(QueryServerArgs const& args, commands::CommandContext& context);

inline constexpr std::array QUERY_COMMANDS {
    commands::pool_command<run_server_query_task>("query_server_a2s", { "Query task failed: ", "Query task failed: unknown error" }),
};

}
