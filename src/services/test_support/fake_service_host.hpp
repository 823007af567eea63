#pragma once

// A ServiceHost for service tests: blocking work on threads of its own, joined on destruction,
// and a helper that waits (bounded) for a call's one reply.
//
//   FakeServiceHost host(temp_dir);
//   ASSERT_TRUE(service.initialise(host));
//   auto answer = host.call(service, "fetch", {{"url", url}});

#include "shell/service.hpp"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vorn::services::testing {

class FakeServiceHost final : public shell::ServiceHost {
public:
    explicit FakeServiceHost(std::filesystem::path data_dir);
    ~FakeServiceHost() override;

    std::filesystem::path webview_data_dir() const override { return m_data_dir; }
    void spawn_blocking(std::function<void()> work) override;
    void post_to_main(std::function<void()> work) override;
    void request_exit(int code) override;
    void request_restart() override;

    // Calls the service as the shell would and waits for its answer; a missing or second answer fails the call.
    [[nodiscard]] Result<nlohmann::json> call(shell::ServicePlugin& service, std::string command, nlohmann::json args,
        std::vector<int> scopes = {}, std::chrono::seconds wait = std::chrono::seconds(30));

    [[nodiscard]] std::optional<int> exit_code() const;
    [[nodiscard]] int restarts() const;
    [[nodiscard]] int blocking_jobs() const;

private:
    std::filesystem::path m_data_dir;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_threads;
    std::optional<int> m_exit_code;
    int m_restarts { 0 };
};

}
