#pragma once

// Window work of a command, carried out on the event-loop thread.
//
//   answer_on_main(call, [](shell::AppHandle& app) { return app.focus("forum"); });
//   auto url = wait_on_main(*call.app, [](shell::AppHandle& app) { return app.current_url("forum"); });

#include "common/error.hpp"
#include "shell/app_handle.hpp"
#include "shell/page_call.hpp"

#include <functional>
#include <string>

namespace vorn::browser {

using MainWork = std::function<Result<void>(shell::AppHandle& app)>;
using MainQuery = std::function<Result<std::string>(shell::AppHandle& app)>;

// Posts `work` and returns at once; the call is answered on the event-loop thread with null or
// the work's error text.
void answer_on_main(shell::PageCall const& call, MainWork work);

// Holds the calling thread until the event-loop thread has answered. Fails when the loop drops
// the work without running it.
[[nodiscard]] Result<std::string> wait_on_main(shell::AppHandle& app, MainQuery query);

}
