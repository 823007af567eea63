#pragma once

#include "common/error.hpp"
#include "cookie_jar.hpp"
#include "fetch_types.hpp"

#include <functional>
#include <string_view>

namespace vorn::services::http {

// Checks an address before a request goes to it (the first one and each redirect target).
using UrlCheck = std::function<Result<void>(std::string_view url)>;

// Runs one exchange with libcurl on the calling thread; blocks until it ends.
// Redirects are followed here rather than by curl, so that each target passes `check` and the
// method changes the way a browser's fetch changes it.
[[nodiscard]] Result<FetchResponse> perform_fetch(FetchRequest request, CookieJar& jar, const UrlCheck& check);

}
