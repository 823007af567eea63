#include "query/query_command.hpp"

#include "query/query_server_info.hpp"

namespace vorn::query {

shell::CommandResult query_server_a2s_command(QueryServerArgs const& args, commands::CommandContext&)
{
    auto value = nlohmann::ordered_json::parse(query_server_a2s_json(args.ip, args.port), nullptr, false);
    if (value.is_discarded())
        return make_error("Query task failed: the result could not be serialised");
    return value;
}

}
