#pragma once

// The start-up record of the shell: ordered service plug-ins, the one command handler and the
// setup hook. Creating it draws the run's bridge key.
//
//   auto builder = ShellBuilder::create();
//   builder->add_service(std::make_unique<HttpService>());
//   builder->set_command_handler(handler);

#include "common/error.hpp"
#include "shell/app_handle.hpp"
#include "shell/page_call.hpp"
#include "shell/service.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn::shell {

using SetupHook = std::function<Result<void>(AppHandle&)>;

class ShellBuilder {
public:
    [[nodiscard]] static Result<ShellBuilder> create();

    void add_service(std::unique_ptr<ServicePlugin> service) { m_services.push_back(std::move(service)); }
    void set_command_handler(CommandHandler handler) { m_command_handler = std::move(handler); }
    void set_setup_hook(SetupHook hook) { m_setup_hook = std::move(hook); }

    [[nodiscard]] std::vector<std::unique_ptr<ServicePlugin>>& services() { return m_services; }
    [[nodiscard]] CommandHandler const& command_handler() const { return m_command_handler; }
    [[nodiscard]] SetupHook const& setup_hook() const { return m_setup_hook; }
    // Drawn anew at every start; never logged, shown or stored: only the bridge script carries it.
    [[nodiscard]] std::string const& BRIDGE_KEY() const { return m_bridge_key; }

private:
    explicit ShellBuilder(std::string key);

    std::string m_bridge_key;
    std::vector<std::unique_ptr<ServicePlugin>> m_services;
    // The default handler takes no call.
    CommandHandler m_command_handler = [](PageCall const&) { return false; };
    SetupHook m_setup_hook = [](AppHandle&) -> Result<void> { return {}; };
};

}
