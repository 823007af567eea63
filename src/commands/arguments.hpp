#pragma once

// A command's arguments, taken by key into a struct of its own, with the texts the page relies on.
//
//   struct QueryServerArgs {
//       std::string ip;
//       std::string port;
//       static constexpr auto keys() { return std::array { Key<QueryServerArgs> { "ip", &QueryServerArgs::ip }, ... }; }
//   };
//   auto args = parse_arguments<QueryServerArgs>("query_server_a2s", call.args);

#include "common/error.hpp"
#include "shell/page_call.hpp"

#include <array>
#include <string>
#include <string_view>

namespace vorn::commands {

// One argument: its JSON key and the member that takes its text.
template<class Args>
struct Key {
    std::string_view name;
    std::string Args::*member;
};

// For commands without arguments: whatever the page sends is ignored.
struct NoArguments {
    static constexpr std::array<Key<NoArguments>, 0> keys() { return {}; }
};

// The text under `key`, or the rejection that names the key and the command.
[[nodiscard]] Result<std::string> string_argument(std::string_view command, std::string_view key, shell::CallArguments const& args);

// Keys in the order `Args::keys()` gives them; the first failing key decides the rejection text.
template<class Args>
[[nodiscard]] Result<Args> parse_arguments(std::string_view command, shell::CallArguments const& args)
{
    Args parsed {};
    for (auto const& key : Args::keys()) {
        auto value = string_argument(command, key.name, args);
        if (!value)
            return tl::unexpected(std::move(value.error()));
        parsed.*key.member = std::move(*value);
    }
    return parsed;
}

}
