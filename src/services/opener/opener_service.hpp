#pragma once

// Opens links with the system's handler ("plugin:opener|open_url"), and routes the page's
// target="_blank" links to it.

#include "shell/service.hpp"

namespace vorn::services::opener {

class OpenerService final : public shell::ServicePlugin {
public:
    [[nodiscard]] std::string_view name() const override { return "opener"; }
    [[nodiscard]] Result<void> initialise(shell::ServiceHost& host) override;
    [[nodiscard]] std::string page_script() const override;
    void handle(shell::ServiceCall call, shell::Reply reply) override;

private:
    shell::ServiceHost* m_host { nullptr };
};

}
