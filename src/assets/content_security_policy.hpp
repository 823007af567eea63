#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vorn::assets {

// The configured policy of the embedded page. It names no scripts: each HTML answer adds them.
inline constexpr std::string_view PAGE_CONTENT_SECURITY_POLICY
    = "default-src 'self'; connect-src 'self' http://* https://*; img-src 'self' data: http://* https://*; "
      "style-src 'self' 'unsafe-inline'; frame-src http://* https://*";

// The policy with script-src 'self' and the sources, appended to a script-src the policy already has.
[[nodiscard]] std::string page_security_policy(std::string_view configured, std::span<const std::string_view> script_sources);

// "http://*" covers the default port only, so each address on a port of its own (a loopback
// stand-in for the site or the forum) gets its origin added to img-src and connect-src, once, in
// the order given; addresses on their default port leave `configured` as it is.
//
//   policy_admitting_origins(PAGE_CONTENT_SECURITY_POLICY, std::array<std::string_view, 2> { SITE_URL, FORUM_URL })
[[nodiscard]] std::string policy_admitting_origins(std::string_view configured, std::span<const std::string_view> addresses);

}
