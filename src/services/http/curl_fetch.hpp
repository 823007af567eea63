#pragma once

#include "common/error.hpp"
#include "cookie_jar.hpp"
#include "fetch_loop.hpp"
#include "fetch_types.hpp"

#include <functional>
#include <memory>
#include <string_view>

namespace vorn::services::http {

// Parses and checks an address before a request goes to it (the first one and each redirect
// target), and answers the text to send.
using UrlCheck = std::function<Result<std::string>(std::string_view url)>;

// Answers a fetch exactly once: on the loop thread, or at once on the caller's for a refused request.
using FetchDone = std::function<void(Result<FetchResponse>)>;

// Runs one fetch on `loop` without blocking the caller.
// Redirects are followed here rather than by curl, so that each target passes `check` and the
// method changes the way a browser's fetch changes it.
void start_fetch(FetchLoop& loop, FetchRequest request, std::shared_ptr<CookieJar> jar, UrlCheck check, FetchDone done);

}
