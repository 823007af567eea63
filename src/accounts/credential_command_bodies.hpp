/*
 * Declares the credential commands as plain functions over a command context and lists them in one
 * constant table under the names that callers use. Commands with input take a struct whose keys()
 * ties each argument name to a field, and the others take NoArguments. Every table entry shares
 * one pair of failure texts.
 */
#pragma once

// The credential commands and the device fingerprint. Each runs on the runtime's blocking pool,
// over the services' credential environment.
//
//   auto saved = save_credentials_command({ "76561198000000001", "code" }, context);   // a CredentialResult record

#include "commands/command.hpp"

#include <array>
#include <string>

namespace vorn::accounts {

// The quoted key is the name a caller sends, and the member pointer says which field receives it,
// so renaming a field leaves the outside name alone.
struct SaveCredentialsArgs {
    std::string steamid64;
    std::string securecode;
    static constexpr auto keys()
    {
        return std::array { commands::Key<SaveCredentialsArgs> { "steamid64", &SaveCredentialsArgs::steamid64 },
            commands::Key<SaveCredentialsArgs> { "securecode", &SaveCredentialsArgs::securecode } };
    }
};

// The record handed back repeats steamid64 but has a null securecode.
[[nodiscard]] shell::CommandResult save_credentials_command(SaveCredentialsArgs const& args, commands::CommandContext& context);
[[nodiscard]] shell::CommandResult load_credentials_command(commands::NoArguments const& args, commands::CommandContext& context);
// Answers a bare JSON true or false, not a record.
[[nodiscard]] shell::CommandResult has_stored_credentials_command(commands::NoArguments const& args, commands::CommandContext& context);
[[nodiscard]] shell::CommandResult clear_credentials_command(commands::NoArguments const& args, commands::CommandContext& context);
[[nodiscard]] shell::CommandResult get_device_fingerprint_command(commands::NoArguments const& args, commands::CommandContext& context);

// The first text ends in a colon and a space so that a reason can follow; the second stands whole.
inline constexpr commands::FailureText CREDENTIAL_FAILURE { "Credential task failed: ", "Credential task failed: unknown error" };

// std::array takes its size from the list, which needs one common type for all entries. The quoted
// names lack the _command ending of the functions.
inline constexpr std::array CREDENTIAL_COMMANDS {
    commands::pool_command<save_credentials_command>("save_credentials", CREDENTIAL_FAILURE),
    commands::pool_command<load_credentials_command>("load_credentials", CREDENTIAL_FAILURE),
    commands::pool_command<has_stored_credentials_command>("has_stored_credentials", CREDENTIAL_FAILURE),
    commands::pool_command<clear_credentials_command>("clear_credentials", CREDENTIAL_FAILURE),
    commands::pool_command<get_device_fingerprint_command>("get_device_fingerprint", CREDENTIAL_FAILURE),
};

}
