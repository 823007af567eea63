#pragma once

// Hosts grouped into sites by the Public Suffix List (libpsl, the list the HTTP stack itself
// uses): a host's registrable domain as the URL Standard defines it, and two hosts' being the same
// site as HTML's "schemelessly same site" does.
//
//   registrable_domain("auth.servers.example");             // "servers.example"
//   registrable_domain("a.github.io");                      // "a.github.io": github.io is a suffix
//   registrable_domain("127.0.0.1");                        // nullopt: not a domain
//   same_site("www.servers.example", "servers.example");    // true
//   same_site("localhost", "127.0.0.1");                    // false

#include <optional>
#include <string>
#include <string_view>

namespace vorn::url {

// `host` as the URL parser serializes it (punycode, IPv6 in brackets). nullopt for an IP address
// and for a public suffix itself (com, co.uk, github.io, and a lone label such as localhost).
[[nodiscard]] std::optional<std::string> registrable_domain(std::string_view host);

// The same registrable domain, or, where a host has none, the very same host.
[[nodiscard]] bool same_site(std::string_view a, std::string_view b);

}
