#pragma once

// The credential commands in the dispatcher's form. Each moves its file work to the runtime's
// blocking pool and answers the call once.
//
//   auto env = accounts::system_credential_environment(APP_IDENTIFIER);
//   bodies.set(CommandId::SaveCredentials, accounts::save_credentials_command(env));

#include "accounts/credential_commands.hpp"
#include "shell/page_call.hpp"

#include <functional>
#include <string>
#include <vector>

namespace vorn::accounts {

using CredentialCommandBody = std::function<void(std::vector<std::string> args, shell::PageCall const& call)>;

// Arguments `steamid64`, `securecode`.
[[nodiscard]] CredentialCommandBody save_credentials_command(CredentialEnvironment env);
[[nodiscard]] CredentialCommandBody load_credentials_command(CredentialEnvironment env);
[[nodiscard]] CredentialCommandBody has_stored_credentials_command(CredentialEnvironment env);
[[nodiscard]] CredentialCommandBody clear_credentials_command(CredentialEnvironment env);
[[nodiscard]] CredentialCommandBody get_device_fingerprint_command(CredentialEnvironment env);

}
