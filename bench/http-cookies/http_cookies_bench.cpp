// What a big cookie jar costs the HTTP service: 200 fetches timed with an empty jar, after one host
// set 10,000 cookies in the same run (of another host and of that one), and after a start with such
// a jar kept from an earlier run; then, as the worst case left, 200 fetches against a full jar
// whose every answer sets a cookie (the goal: within 2x the empty jar). All on loopback, through
// the service as the page calls it. Besides, what a start costs in time and memory with a jar file
// of 200 MB of lines too long to be cookies.

#include "services/http/http_service.hpp"
#include "test_http_server.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vorn;
using Clock = std::chrono::steady_clock;
using tools::TestHttpRequest;
using tools::TestHttpResponse;

constexpr int FETCHES = 200;
constexpr int FLOOD_COOKIES = 10'000;
// curl takes at most 50 cookies from one answer.
constexpr int COOKIES_PER_ANSWER = 50;
constexpr int JUNK_LINES = 200;
constexpr std::size_t JUNK_LINE_BYTES = 1u << 20;

class BenchHost final : public shell::ServiceHost {
public:
    explicit BenchHost(std::filesystem::path data_dir)
        : m_data_dir(std::move(data_dir))
    {
    }
    std::filesystem::path webview_data_dir() const override { return m_data_dir; }
    void spawn_blocking(std::function<void()> work) override { work(); }
    void post_to_main(std::function<void()> work) override { work(); }
    void request_exit(int) override { }
    void request_restart() override { }

private:
    std::filesystem::path m_data_dir;
};

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-cookie-bench-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;
    [[nodiscard]] std::filesystem::path const& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool fetch(services::http::HttpService& service, std::string const& url)
{
    std::promise<bool> answered;
    service.handle({ "fetch", { { "url", url } }, "main", "vorn://app/index.html", { 1 } },
        [&](Result<nlohmann::json> const& answer) { answered.set_value(answer.has_value()); });
    return answered.get_future().get();
}

// The time of 200 fetches, the i-th of `url(i)`.
template<class Url>
double time_fetches(services::http::HttpService& service, Url url)
{
    auto start = Clock::now();
    for (int i = 0; i < FETCHES; ++i) {
        if (!fetch(service, url(i))) {
            std::fprintf(stderr, "fetch of %s failed\n", url(i).c_str());
            std::exit(1);
        }
    }
    return ms_since(start);
}

std::size_t cookies_in(std::filesystem::path const& jar)
{
    std::ifstream file(jar);
    std::size_t count = 0;
    for (std::string line; std::getline(file, line);)
        count += !line.empty() && (line.front() != '#' || line.starts_with("#HttpOnly_"));
    return count;
}

void report(char const* what, double ms, double empty_ms)
{
    std::printf("%-70s %9.1f ms  %7.3f ms/fetch  %7.2fx\n", what, ms, ms / FETCHES, ms / empty_ms);
}

// A service on its own data folder, whose jar file may be written before it starts.
struct Run {
    TempDir dir;
    BenchHost host { dir.path() };
    std::unique_ptr<services::http::HttpService> service = std::make_unique<services::http::HttpService>();

    [[nodiscard]] bool start() { return service->initialise(host).has_value(); }
    // The file holds every cookie once the service has ended; while it runs, it lags a little.
    void end() { service.reset(); }
    [[nodiscard]] std::size_t kept() const { return cookies_in(dir.path() / ".cookies"); }
};

// The process's resident memory and its peak since `reset_peak`, in MiB (Linux).
double status_mib(char const* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stod(line.substr(std::string_view(field).size())) / 1024;
    }
    return 0;
}

void reset_peak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    tools::TestHttpServer server([](TestHttpRequest const& request) {
        TestHttpResponse response;
        auto equals = request.target.find('=');
        if (request.target.starts_with("/flood?")) {
            int first = std::stoi(request.target.substr(equals + 1));
            for (int i = first; i < first + COOKIES_PER_ANSWER; ++i)
                response.headers.emplace_back("Set-Cookie", "c" + std::to_string(i) + "=v; Path=/; Max-Age=3600");
        } else if (request.target.starts_with("/one?")) {
            response.headers.emplace_back("Set-Cookie", "s" + request.target.substr(equals + 1) + "=v; Path=/; Max-Age=3600");
        }
        return response;
    });
    auto port = server.start();
    if (!port) {
        std::fprintf(stderr, "cannot start the loopback server: %s\n", port.error().message.c_str());
        return 1;
    }
    // The same server under two names, so cookies of one host are not sent to the other.
    auto const flooding = "http://localhost:" + std::to_string(*port);
    auto const unrelated = "http://127.0.0.1:" + std::to_string(*port) + "/plain";

    Run empty;
    Run flooded;
    Run kept;
    Run full;
    {
        // A jar as an earlier run left it, before the store was bounded.
        std::ofstream jar(kept.dir.path() / ".cookies");
        jar << "# Netscape HTTP Cookie File\n";
        for (int i = 0; i < FLOOD_COOKIES; ++i)
            jar << "localhost\tFALSE\t/\tFALSE\t0\tc" << i << "\tv\n";
    }
    {
        // The bound reached over many domains.
        std::ofstream jar(full.dir.path() / ".cookies");
        for (int i = 0; i < 3000; ++i)
            jar << "d" << i % 20 << ".test\tFALSE\t/\tFALSE\t0\tn" << i << "\tv\n";
    }
    if (!empty.start() || !flooded.start() || !full.start())
        return 1;
    {
        Run junk;
        {
            std::ofstream jar(junk.dir.path() / ".cookies");
            std::string const line(JUNK_LINE_BYTES, 'x');
            for (int i = 0; i < JUNK_LINES; ++i)
                jar << line << '\n';
        }
        reset_peak();
        double rss = status_mib("VmRSS:");
        auto start = Clock::now();
        if (!junk.start())
            return 1;
        std::printf("start with a jar file of %d lines of %zu MiB (junk): %.1f ms; memory +%.1f MiB at the peak, +%.1f MiB held\n", JUNK_LINES,
            JUNK_LINE_BYTES >> 20, ms_since(start), status_mib("VmHWM:") - rss, status_mib("VmRSS:") - rss);
    }
    auto start = Clock::now();
    if (!kept.start())
        return 1;
    std::printf("start with a jar of %d cookies kept from an earlier run: %.1f ms; the jar keeps %zu\n", FLOOD_COOKIES, ms_since(start), kept.kept());
    start = Clock::now();
    for (int first = 0; first < FLOOD_COOKIES; first += COOKIES_PER_ANSWER) {
        if (!fetch(*flooded.service, flooding + "/flood?first=" + std::to_string(first)))
            return 1;
    }
    std::printf("one host sets %d cookies (%d answers): %.1f ms\n\n", FLOOD_COOKIES, FLOOD_COOKIES / COOKIES_PER_ANSWER, ms_since(start));

    // Round by round, so that a machine busy for a while weighs on every case alike.
    std::vector<double> times[5];
    auto const own_host = flooding + "/plain";
    auto to_unrelated = [&](int) -> std::string const& { return unrelated; };
    for (int round = 0; round < rounds; ++round) {
        times[0].push_back(time_fetches(*empty.service, to_unrelated));
        times[1].push_back(time_fetches(*flooded.service, to_unrelated));
        times[2].push_back(time_fetches(*flooded.service, [&](int) -> std::string const& { return own_host; }));
        times[3].push_back(time_fetches(*kept.service, to_unrelated));
        times[4].push_back(time_fetches(*full.service, [&](int i) { return flooding + "/one?n=" + std::to_string(round * FETCHES + i); }));
    }
    std::printf("%d fetches each on loopback, median of %d rounds; the ratio is to the empty jar\n", FETCHES, rounds);
    double empty_ms = median(times[0]);
    report("empty jar", empty_ms, empty_ms);
    report("after one host set 10,000: another host", median(times[1]), empty_ms);
    report("after one host set 10,000: that host (its cookies sent)", median(times[2]), empty_ms);
    report("after a start with 10,000 kept: another host", median(times[3]), empty_ms);
    report("jar of 3,000 over 20 hosts, every answer sets a cookie (goal <= 2x)", median(times[4]), empty_ms);
    flooded.end();
    full.end();
    std::printf("\nonce the services ended, the jars keep: after the 10,000 of one host %zu, the full one %zu\n", flooded.kept(), full.kept());
    return 0;
}
