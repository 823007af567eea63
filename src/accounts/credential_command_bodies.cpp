#include "accounts/credential_command_bodies.hpp"

#include "accounts/credential_commands.hpp"

namespace vorn::accounts {

namespace {

CredentialEnvironment const& environment(commands::CommandContext const& context) { return *context.services.credentials; }

shell::CommandResult as_record(Result<CredentialResult> const& result)
{
    return result.transform([](CredentialResult const& record) { return to_json(record); });
}

}

shell::CommandResult save_credentials_command(SaveCredentialsArgs const& args, commands::CommandContext& context)
{
    return as_record(save_credentials(environment(context), args.steamid64, args.securecode));
}

shell::CommandResult load_credentials_command(commands::NoArguments const&, commands::CommandContext& context)
{
    return as_record(load_credentials(environment(context)));
}

shell::CommandResult has_stored_credentials_command(commands::NoArguments const&, commands::CommandContext& context)
{
    return has_stored_credentials(environment(context)).transform([](bool found) { return nlohmann::ordered_json(found); });
}

shell::CommandResult clear_credentials_command(commands::NoArguments const&, commands::CommandContext& context)
{
    return as_record(clear_credentials(environment(context)));
}

shell::CommandResult get_device_fingerprint_command(commands::NoArguments const&, commands::CommandContext& context)
{
    return get_device_fingerprint(environment(context)).transform([](std::string id) { return nlohmann::ordered_json(std::move(id)); });
}

}
