#pragma once

// Ends or restarts the process for the page ("plugin:process|exit", "plugin:process|restart").

#include "shell/service.hpp"

namespace vorn::services::process {

class ProcessService final : public shell::ServicePlugin {
public:
    [[nodiscard]] std::string_view name() const override { return "process"; }
    [[nodiscard]] Result<void> initialise(shell::ServiceHost& host) override;
    void handle(shell::ServiceCall call, shell::Reply reply) override;

private:
    shell::ServiceHost* m_host { nullptr };
};

}
