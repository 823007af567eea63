#pragma once

// A service plug-in offers the page one group of shell operations ("plugin:<name>|<command>").
// The shell checks the permission table before `handle` runs; the service only does the work.
//
//   class ProcessService final : public ServicePlugin {
//       std::string_view name() const override { return "process"; }
//       void handle(ServiceCall call, Reply reply) override { ... reply(nlohmann::json(nullptr)); }
//   };

#include "common/error.hpp"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

struct ServiceCall {
    std::string command;
    nlohmann::json args;
    std::string window_label;
    std::string page_url;
    // Scopes of the grants that admitted the call (empty when none carries one).
    std::vector<int> scopes;
};

// Answers a call exactly once, from any thread. An error's message rejects the page's promise as a plain string.
using Reply = std::function<void(Result<nlohmann::json>)>;

// What a service may ask of the shell. Every member is safe to call from any thread.
class ServiceHost {
public:
    virtual ~ServiceHost() = default;
    virtual std::filesystem::path webview_data_dir() const = 0;
    // Runs blocking work on the runtime's blocking pool.
    virtual void spawn_blocking(std::function<void()> work) = 0;
    // Runs work on the event-loop thread.
    virtual void post_to_main(std::function<void()> work) = 0;
    // Ends the event loop; the process then exits with the code, or restarts with the same arguments.
    virtual void request_exit(int code) = 0;
    virtual void request_restart() = 0;
};

class ServicePlugin {
public:
    virtual ~ServicePlugin() = default;
    // The group name of the page's keys, e.g. "http" for "plugin:http|fetch".
    [[nodiscard]] virtual std::string_view name() const = 0;
    // Called once while the application is built; a failure ends start-up.
    [[nodiscard]] virtual Result<void> initialise(ServiceHost& host) = 0;
    // Injected at document start into the main window, after the bridge.
    [[nodiscard]] virtual std::string page_script() const { return {}; }
    // Called on the event-loop thread; must not block. Blocking work goes through the host.
    virtual void handle(ServiceCall call, Reply reply) = 0;
    // Called on the event-loop thread once the loop has ended, before the process exits. A call
    // still running then keeps the shell alive past that, so what must be written is written here.
    virtual void end() { }
};

}
