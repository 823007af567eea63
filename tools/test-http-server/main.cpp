// Loopback HTTP server for end-to-end runs of the HTTP service:
//   vorn-test-http-server [port]
// prints "listening on http://127.0.0.1:<port>" and serves until SIGINT or SIGTERM.
//   /echo               the request as JSON (method, target, headers, body)
//   /set-cookie?N=V     sets cookie N=V for a day
//   /cookies            the Cookie header the client sent

#include "test_http_server.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

using namespace vorn::tools;

namespace {

TestHttpResponse answer(TestHttpRequest const& request)
{
    auto path = request.target.substr(0, request.target.find('?'));
    auto query = request.target.find('?') == std::string::npos ? std::string {} : request.target.substr(request.target.find('?') + 1);
    if (path == "/echo") {
        nlohmann::json headers = nlohmann::json::array();
        for (auto const& [name, value] : request.headers)
            headers.push_back({ name, value });
        nlohmann::json body { { "method", request.method }, { "target", request.target }, { "headers", headers }, { "body", request.body } };
        return { .headers = { { "Content-Type", "application/json" } }, .body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) };
    }
    if (path == "/set-cookie" && query.find('=') != std::string::npos)
        return { .headers = { { "Set-Cookie", query + "; Path=/; Max-Age=86400" } }, .body = "set" };
    if (path == "/cookies")
        return { .headers = { { "Content-Type", "text/plain" } }, .body = request.header("Cookie").value_or("") };
    return { .status = 404, .reason = "Not Found", .headers = {}, .body = "not found" };
}

}

int main(int argc, char** argv)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server's threads start, so only sigwait below receives them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto wanted = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0UL;
    TestHttpServer server(answer);
    auto port = server.start(static_cast<std::uint16_t>(wanted));
    if (!port) {
        std::fprintf(stderr, "%s\n", port.error().message.c_str());
        return 1;
    }
    std::printf("listening on http://127.0.0.1:%u\n", static_cast<unsigned>(*port));
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
