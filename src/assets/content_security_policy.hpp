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

// "http://*" covers the default port only, so a site on a port of its own (a loopback stand-in)
// gets its origin added to img-src and connect-src; any other site leaves `configured` as it is.
[[nodiscard]] std::string policy_admitting_site(std::string_view configured, std::string_view site_url);

}
