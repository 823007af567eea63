#pragma once

// Desktop notifications for the page ("plugin:notification|is_permission_granted",
// "|request_permission", "|notify"); its page script puts a Notification of its own in the page.

#include "shell/service.hpp"

#include <atomic>

namespace vorn::services::notification {

class NotificationService final : public shell::ServicePlugin {
public:
    [[nodiscard]] std::string_view name() const override { return "notification"; }
    [[nodiscard]] Result<void> initialise(shell::ServiceHost& host) override;
    [[nodiscard]] std::string page_script() const override;
    void handle(shell::ServiceCall call, shell::Reply reply) override;

private:
    void notify(nlohmann::json const& args, shell::Reply reply);

    shell::ServiceHost* m_host { nullptr };
    // Permission is asked for once per run; a reload keeps the answer.
    std::atomic<bool> m_granted { false };
};

}
