#pragma once

// The page's side of a fetch as JSON (docs/shell-services.md); absent and null alike mean "default":
//   args   {"url", "method", "headers": [[name, value], ...], "body": base64 text or null,
//           "connectTimeout": ms, "timeout": ms for the whole exchange, "redirect": "follow" | "error" | "manual",
//           and, unused by the page today, "maxRedirections"}
//   answer {"status", "statusText", "url", "headers": [[name, value], ...], "body": base64 text}

#include "common/error.hpp"
#include "fetch_types.hpp"

#include <nlohmann/json.hpp>

namespace vorn::services::http {

[[nodiscard]] Result<FetchRequest> parse_fetch_args(nlohmann::json const& args);
[[nodiscard]] nlohmann::json fetch_answer(FetchResponse const& response);

}
