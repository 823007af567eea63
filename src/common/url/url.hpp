#pragma once

// Absolute URLs parsed and serialised as the WHATWG URL Standard does.
//
// Debian ships no WHATWG URL parser (GLib's GUri and Boost.URL follow RFC 3986, which differs on
// hosts, backslashes, dot segments and percent-encoding), so this is the part of the Standard the
// program needs: parsing without a base, the serializer, and the form-urlencoded parser.
//
//   auto url = parse_url("HTTPS://Forum.Example:443/a/../b?x#y");
//   url->serialize();   // "https://forum.example/b?x#y"
//   url->host;          // "forum.example"
//   parse_url("/relative").error().message;   // "relative URL without a base"

#include "common/error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::url {

struct Url {
    std::string scheme;
    std::string username;
    std::string password;
    // The host's serialization; "" is the empty host, nullopt no host at all.
    std::optional<std::string> host;
    // nullopt also when the port is the scheme's default.
    std::optional<std::uint16_t> port;
    // A URL such as "mailto:x" or "about:blank" has one opaque path instead of segments.
    bool has_opaque_path { false };
    std::string opaque_path;
    std::vector<std::string> path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    [[nodiscard]] bool is_special() const;
    [[nodiscard]] std::string serialize() const;
};

// Fails with the fault's text ("relative URL without a base", "empty host", "invalid port number",
// "invalid IPv4 address", "invalid IPv6 address", "invalid domain character",
// "invalid international domain name").
[[nodiscard]] Result<Url> parse_url(std::string_view input);

// The standard serialization of `input` when it parses, else `input` as it stands.
[[nodiscard]] std::string serialize_or_keep(std::string_view input);

}
