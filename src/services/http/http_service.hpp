#pragma once

// HTTP requests made for the page by the native side ("plugin:http|fetch"), with a cookie store
// kept in ".cookies" in the web view's data folder. Every request runs on the service's own fetch
// loop, one thread for all of them, so no request holds a thread of the runtime; a data: address
// is answered from the blocking pool. The service's end writes the cookies still unsaved.

#include "cookie_jar.hpp"
#include "fetch_loop.hpp"
#include "shell/service.hpp"

#include <memory>

namespace vorn::services::http {

class HttpService final : public shell::ServicePlugin {
public:
    [[nodiscard]] std::string_view name() const override { return "http"; }
    [[nodiscard]] Result<void> initialise(shell::ServiceHost& host) override;
    void handle(shell::ServiceCall call, shell::Reply reply) override;
    // Ends the fetches and then the jar, which writes what is unsaved.
    void end() override;

private:
    // The shell's, which outlives its services.
    shell::ServiceHost* m_host { nullptr };
    // Shared with the fetches still running.
    std::shared_ptr<CookieJar> m_jar;
    // Declared last: it ends, dropping its fetches, before anything they use.
    std::unique_ptr<FetchLoop> m_loop;
};

}
