#pragma once

// The URL Standard's host parser: domains (with IDNA), IPv4, IPv6 and opaque hosts, each
// answered as its serialization ("example.org", "127.0.0.1", "[::1]").

#include "common/error.hpp"

#include <string>
#include <string_view>

namespace vorn::url {

enum class HostKind {
    Special,
    Opaque,
};

// `input` is the host's code points as they stand in the URL (still percent-encoded).
[[nodiscard]] Result<std::string> parse_host(std::u32string_view input, HostKind kind);

}
