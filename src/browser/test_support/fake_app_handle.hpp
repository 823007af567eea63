#pragma once

// A stand-in for the running shell: its own "main" thread runs posted work in order, windows are
// records, and every operation is written to a log that tests read. Delayed work waits, without a
// clock, until the test fires it.
//
//   auto app = std::make_shared<FakeAppHandle>();
//   app->run_on_main([&] { result = open_forum_window_command({}, context); });
//   EXPECT_EQ(app->operations(), (std::vector<std::string> { "create forum about:blank" }));

#include "shell/app_handle.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorn::testing {

class FakeAppHandle final
    : public shell::AppHandle,
      public shell::WindowOps {
public:
    struct Window {
        shell::WindowSettings settings;
        std::string url;
    };

    FakeAppHandle();
    ~FakeAppHandle() override;

    void post(std::function<void(shell::WindowOps&)> work) override;
    void post_after(std::chrono::milliseconds delay, std::function<void(shell::WindowOps&)> work) override;
    [[nodiscard]] bool has_window(std::string const& label) override;
    [[nodiscard]] Result<void> create_window(shell::WindowSettings settings) override;
    [[nodiscard]] Result<void> navigate(std::string const& label, std::string const& url) override;
    [[nodiscard]] Result<void> evaluate_script(std::string const& label, std::string const& script) override;
    [[nodiscard]] Result<void> call_function(std::string const& label, std::string const& body, nlohmann::json const& arguments) override;
    [[nodiscard]] Result<std::string> current_url(std::string const& label) override;
    [[nodiscard]] Result<void> focus(std::string const& label) override;
    [[nodiscard]] Result<void> close(std::string const& label) override;
    void emit(std::string const& event, nlohmann::json const& payload) override;

    // Runs `work` on the main thread and waits for it.
    void run_on_main(std::function<void()> work);
    // Waits until every posted piece of work has run.
    void drain();
    // The delays of the work posted with a delay and not fired yet, in posting order.
    [[nodiscard]] std::vector<std::chrono::milliseconds> pending_delays();
    // Posts every piece of delayed work now, as if its time had come, and waits for it.
    void fire_delayed();

    // The next call of `operation` ("create", "navigate", "evaluate", "call", "url", "focus", "close") fails with `text`.
    void fail_next(std::string operation, std::string text);
    // Posted work is dropped unrun, as a loop that has ended drops it.
    void drop_posted_work();
    // A window the test opens itself, as if another command had made it.
    void add_window(shell::WindowSettings settings);

    [[nodiscard]] std::vector<std::string> operations();
    [[nodiscard]] std::vector<std::string> scripts(std::string const& label);
    struct FunctionCall {
        std::string body;
        nlohmann::json arguments;
        bool operator==(FunctionCall const&) const = default;
    };
    [[nodiscard]] std::vector<FunctionCall> function_calls(std::string const& label);
    [[nodiscard]] std::optional<Window> window(std::string const& label);
    // Calls that should have run on the main thread but came from another.
    [[nodiscard]] int calls_off_main();

private:
    Result<void> maybe_fail(std::string const& operation);
    void record(std::string line);
    void check_thread();
    void run();
    void enqueue(std::function<void()> work);

    std::mutex m_mutex; // guards every member below but the thread
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::pair<std::chrono::milliseconds, std::function<void(shell::WindowOps&)>>> m_delayed;
    bool m_busy { false };
    bool m_stopping { false };
    bool m_dropping { false };
    std::map<std::string, Window> m_windows;
    std::map<std::string, std::vector<std::string>> m_scripts;
    std::map<std::string, std::vector<FunctionCall>> m_function_calls;
    std::map<std::string, std::string> m_failures;
    std::vector<std::string> m_operations;
    int m_off_main { 0 };
    // Read and written on the main thread alone: set when the handle ends there.
    bool* m_ended_on_main { nullptr };
    std::thread m_thread;
};

}
