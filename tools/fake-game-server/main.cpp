// vorn-fake-game-server: a game server on 127.0.0.1 for end-to-end tests, benchmarks and the demo.
//
//   vorn-fake-game-server --name "Test" --players 3 --challenge required --lifetime-seconds 60
//   vorn-fake-game-server --config server.json --replay-hex ffffffff4911...
//
// Prints "port=N" on one line once it listens; exits on SIGTERM, SIGINT or at the end of its lifetime.

#include "fake_game_server.hpp"
#include "server_settings.hpp"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace {

std::string flag_key(std::string_view flag)
{
    std::string key(flag.substr(2));
    for (char& c : key)
        if (c == '-')
            c = '_';
    return key;
}

int usage(char const* program)
{
    std::fprintf(stderr, "usage: %s [--config FILE] [--KEY VALUE]...\n%s", program, vorn::fake::settings_help().c_str());
    return 2;
}

}

int main(int argc, char** argv)
{
    vorn::fake::ServerSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h")
            return usage(argv[0]);
        if (!flag.starts_with("--") || i + 1 >= argc) {
            std::fprintf(stderr, "expected --KEY VALUE, got %s\n", argv[i]);
            return usage(argv[0]);
        }
        const std::string_view value = argv[++i];
        auto const applied = flag == "--config" ? vorn::fake::apply_settings_file(settings, std::string(value))
                                                : vorn::fake::apply_setting(settings, flag_key(flag), value);
        if (!applied) {
            std::fprintf(stderr, "%s\n", applied.error().message.c_str());
            return 2;
        }
    }

    // Blocked before the server's thread starts, so only sigtimedwait below ever sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto server = vorn::fake::FakeGameServer::start(settings.server);
    if (!server) {
        std::fprintf(stderr, "%s\n", server.error().message.c_str());
        return 1;
    }
    std::printf("port=%u\n", static_cast<unsigned>((*server)->port()));
    std::fflush(stdout);

    if (settings.lifetime_seconds == 0) {
        int received = 0;
        sigwait(&signals, &received);
    } else {
        timespec deadline {};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += settings.lifetime_seconds;
        for (;;) {
            timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            long long left_ns = (deadline.tv_sec - now.tv_sec) * 1'000'000'000LL + (deadline.tv_nsec - now.tv_nsec);
            if (left_ns <= 0)
                break;
            timespec left { static_cast<time_t>(left_ns / 1'000'000'000LL), static_cast<long>(left_ns % 1'000'000'000LL) };
            if (sigtimedwait(&signals, nullptr, &left) >= 0)
                break;
        }
    }
    return 0;
}
