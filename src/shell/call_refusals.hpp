#pragma once

// The texts with which the call router, and the services behind it, refuse a call that nothing
// takes; the page receives them as they are. `name` is a command's name as the page sent it, or a
// service key ("plugin:<group>|<command>").
//
//   answer(command_not_found("query_server_a2s "));   // "Command query_server_a2s  not found"
//   reply(command_not_supported("plugin:tray|new"));   // "Command plugin:tray|new is not supported on this platform"

#include "common/error.hpp"

#include <string>
#include <string_view>

namespace vorn::shell {

[[nodiscard]] inline tl::unexpected<Error> command_not_found(std::string_view name)
{
    return make_error(ErrorCode::NotFound, "Command " + std::string(name) + " not found");
}

// From another window, from a page not served by the shell, or a service the permissions do not grant.
[[nodiscard]] inline tl::unexpected<Error> command_not_allowed(std::string_view name)
{
    return make_error(ErrorCode::NotAllowed, "Command " + std::string(name) + " not allowed by ACL");
}

// A service key whose group or command the shell does not offer.
[[nodiscard]] inline tl::unexpected<Error> command_not_supported(std::string_view name)
{
    return make_error(ErrorCode::Unsupported, "Command " + std::string(name) + " is not supported on this platform");
}

}
