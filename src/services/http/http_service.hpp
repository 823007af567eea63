#pragma once

// HTTP requests made for the page by the native side ("plugin:http|fetch"), with a cookie store
// kept in ".cookies" in the web view's data folder.

#include "cookie_jar.hpp"
#include "shell/service.hpp"

#include <memory>

namespace vorn::services::http {

class HttpService final : public shell::ServicePlugin {
public:
    [[nodiscard]] std::string_view name() const override { return "http"; }
    [[nodiscard]] Result<void> initialise(shell::ServiceHost& host) override;
    void handle(shell::ServiceCall call, shell::Reply reply) override;

private:
    void fetch(shell::ServiceCall call, shell::Reply reply);

    shell::ServiceHost* m_host { nullptr };
    // Shared with requests still running on the blocking pool.
    std::shared_ptr<CookieJar> m_jar;
};

}
