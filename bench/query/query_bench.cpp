// Load generator for the live query, against a server already listening on 127.0.0.1.
//
//   vorn_query_bench queries --port 27015 --levels 1,8,64,256 --queries 3000 --label direct
//   vorn_query_bench echo --port 27016 --round-trips 3000
//
// Each concurrent query runs on its own thread, as on the program's blocking pool; every query
// opens its own socket. Prints one key=value line per level for bench/query/run.sh.

#include "query/query_server_info.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The initial values apply to flags that are not given; only the port has no default. The echo
// mode reads just the port and the query count.
struct Options {
    std::string mode;
    std::string port;
    std::string label { "direct" };
    std::vector<unsigned> levels { 1, 8, 64, 256 };
    unsigned queries { 3000 };
};

int thread_count()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The 8 below is the length of "Threads:", and atoi skips the white space after it, so a line
    // with a tab and 12 gives 12. Without such a line the result is 0.
    while (std::getline(status, line))
        if (line.starts_with("Threads:"))
            return std::atoi(line.c_str() + 8);
    return 0;
}

// Samples the process's thread count every millisecond until destroyed.
class ThreadPeak {
public:
    ThreadPeak()
        : m_thread([this] {
            while (!m_stop.load()) {
                // A separate load and store are enough because only this thread writes the peak. A
                // burst shorter than the sampling interval can be missed.
                m_peak.store(std::max(m_peak.load(), thread_count()));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })
    {
    }
    // Call this exactly once before the object goes away: destroying a thread that was not joined
    // ends the program, and a second join throws.
    int stop()
    {
        m_stop = true;
        m_thread.join();
        return m_peak.load();
    }

private:
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_peak { 0 };
    // Declared last, so both atomics are initialised before the thread that reads them starts.
    std::thread m_thread;
};

// Sorts the caller's samples in place. The empty case returns first, as size() - 1 would otherwise
// wrap around.
double percentile(std::vector<double>& samples, double fraction)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // Rounds to the nearest rank: with 3000 samples, 0.99 gives 2969.01 + 0.5, cut to index 2969.
    auto const index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

void run_queries(Options const& options)
{
    for (unsigned const level : options.levels) {
        std::atomic<unsigned> next { 0 };
        std::atomic<unsigned> failed { 0 };
        // One list per worker, so recording a latency needs no lock; the lists are merged only
        // after the workers are joined.
        std::vector<std::vector<double>> latencies(level);
        // The extra count is for this thread, so no query starts before all workers exist and the
        // clock is about to start.
        std::latch ready(level + 1);
        ThreadPeak peak;
        std::vector<std::thread> workers;
        for (unsigned w = 0; w < level; ++w) {
            workers.emplace_back([&, w] {
                ready.arrive_and_wait();
                // The query count is a total shared by the workers, not a number for each. With
                // 3000 queries, tickets 0 to 2999 do work, and each worker then draws one more
                // that ends its loop.
                while (next.fetch_add(1) < options.queries) {
                    const auto started = Clock::now();
                    const auto info = vorn::query::query_server_info("127.0.0.1", options.port);
                    // Failed queries are recorded too, so time spent waiting for a missing answer
                    // shows in the percentiles.
                    latencies[w].push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
                    if (!info.success)
                        ++failed;
                }
            });
        }
        ready.arrive_and_wait();
        auto const started = Clock::now();
        for (auto& worker : workers)
            worker.join();
        double const seconds = std::chrono::duration<double>(Clock::now() - started).count();
        // The peak covers this thread and the sampler as well as the workers: level 8 can show 10
        // even if the query starts no threads of its own.
        int const threads = peak.stop();
        std::vector<double> all;
        for (auto& list : latencies)
            all.insert(all.end(), list.begin(), list.end());
        // The two percentile calls may be evaluated in either order; both sort the same list, so
        // the results do not change.
        std::printf("side=ours mode=%s concurrency=%u queries=%u failed=%u qps=%.0f p50_us=%.1f p99_us=%.1f peak_threads=%d\n",
            options.label.c_str(), level, options.queries, failed.load(), options.queries / seconds, percentile(all, 0.50),
            percentile(all, 0.99), threads);
        std::fflush(stdout);
    }
}

// One socket and one datagram in flight at a time, unlike run_queries, which leaves the sockets to
// the query.
void run_echo(Options const& options)
{
    int const fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // A lost reply becomes a failure after one second instead of blocking the run for good.
    timeval timeout { 1, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in server {};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(static_cast<std::uint16_t>(std::stoi(options.port)));
    ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server);
    // The size of the information request, so only the query's own work separates the two.
    std::uint8_t datagram[25] = { 0xFF, 0xFF, 0xFF, 0xFF, 0x54 };
    // A longer reply is cut to this size by recv and still counts as received.
    std::uint8_t reply[64];
    std::vector<double> latencies;
    unsigned failed = 0;
    auto const started = Clock::now();
    for (unsigned i = 0; i < options.queries; ++i) {
        auto const sent = Clock::now();
        // When the send fails, the receive is skipped, so no time is spent waiting for a reply
        // that cannot come.
        if (::send(fd, datagram, sizeof datagram, 0) < 0 || ::recv(fd, reply, sizeof reply, 0) < 0)
            ++failed;
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
    }
    double const seconds = std::chrono::duration<double>(Clock::now() - started).count();
    ::close(fd);
    std::printf("side=echo mode=floor concurrency=1 queries=%u failed=%u qps=%.0f p50_us=%.1f p99_us=%.1f peak_threads=1\n", options.queries,
        failed, options.queries / seconds, percentile(latencies, 0.50), percentile(latencies, 0.99));
}

std::vector<unsigned> parse_levels(std::string_view text)
{
    std::vector<unsigned> levels;
    while (!text.empty()) {
        auto const comma = text.find(',');
        // Without a comma, substr takes the rest of the text. "1,8," gives 1 and 8, as nothing is
        // left after the last comma, while "1,,8" makes stoul throw on the empty piece.
        levels.push_back(static_cast<unsigned>(std::stoul(std::string(text.substr(0, comma)))));
        text = comma == std::string_view::npos ? std::string_view {} : text.substr(comma + 1);
    }
    return levels;
}

}

int main(int argc, char** argv)
{
    Options options;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s queries|echo --port N [--levels 1,8] [--queries N] [--round-trips N] [--label L]\n", argv[0]);
        return 2;
    }
    options.mode = argv[1];
    // Flags are read in pairs with their values. A last flag without a value is ignored, and so is
    // an unknown flag together with its value.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (flag == "--port")
            options.port = argv[i + 1];
        else if (flag == "--levels")
            options.levels = parse_levels(argv[i + 1]);
        else if (flag == "--queries" || flag == "--round-trips")
            options.queries = static_cast<unsigned>(std::stoul(argv[i + 1]));
        else if (flag == "--label")
            options.label = argv[i + 1];
    }
    if (options.port.empty()) {
        std::fprintf(stderr, "--port is required\n");
        return 2;
    }
    // Any mode other than "echo" runs the queries.
    if (options.mode == "echo")
        run_echo(options);
    else
        run_queries(options);
    return 0;
}
