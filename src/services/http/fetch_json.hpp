#pragma once

// The page's side of a fetch as JSON:
//   args   {"url", "method"?, "headers"?: [[name, value], ...], "body"?: base64 text or null,
//           "connectTimeout"?: ms, "timeout"?: ms, "redirect"?: "follow" | "error" | "manual",
//           "maxRedirections"?: count}
//   answer {"status", "statusText", "url", "headers": [[name, value], ...], "body": base64 text}

#include "common/error.hpp"
#include "fetch_types.hpp"

#include <nlohmann/json.hpp>

namespace vorn::services::http {

[[nodiscard]] Result<FetchRequest> parse_fetch_args(const nlohmann::json& args);
[[nodiscard]] nlohmann::json fetch_answer(const FetchResponse& response);

}
