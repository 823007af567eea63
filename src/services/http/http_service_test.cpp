/*
 * Exercises HttpService from outside, through its service interface, against real loopback servers
 * and real cookie files in temporary folders. The fixture runs a server whose routes the tests
 * set; other paths fall back to `echo`, which answers with the request it received, so a test can
 * read what went over the wire. Cookies are saved beside the answers, so tests of a running
 * service poll the file with `eventually`. Two more hosts take the place of the fixture's where a
 * test needs a real pool or wants to hold blocking work back.
 */
#include "common/base64.hpp"
#include "http_service.hpp"
#include "runtime/task_runtime.hpp"
#include "services/test_support/fake_service_host.hpp"
#include "test_http_server.hpp"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vorn;
using namespace vorn::services::http;
using nlohmann::json;
using vorn::services::testing::FakeServiceHost;
using vorn::tools::ResponseAction;
using vorn::tools::TestHttpRequest;
using vorn::tools::TestHttpResponse;
using vorn::tools::TestHttpServer;

namespace {

// The scope id a call carries when its grant covers fetching. Tests pass an empty list instead to
// reach the refusal.
constexpr int FETCH_SCOPE = 1;

// A proxy from the environment would take loopback requests elsewhere.
[[maybe_unused]] bool const no_proxy = ::setenv("no_proxy", "127.0.0.1,localhost", 1) == 0;

// A fresh folder for one test. mkdtemp writes the final name over the X's of the pattern, so the
// pattern has to be a writable string. The destructor removes everything inside, so tests declare
// it before the services that write there and it goes after them.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-http-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    [[nodiscard]] std::filesystem::path const& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A file that cannot be opened reads as empty text, so a poll that comes too early finds nothing
// yet instead of failing.
std::string read_file(std::filesystem::path const& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives the permission bits alone, without the file type, so a private file compares equal to
// 0600. If stat fails, the zeroed struct gives 0, which no test expects. stat follows links, so
// the result for a link is that of its target.
unsigned file_mode(std::filesystem::path const& path)
{
    struct stat status { };
    ::stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

// The cookies of a jar file as "domain name" in the file's order.
std::vector<std::string> cookies_in(std::filesystem::path const& path)
{
    std::vector<std::string> cookies;
    std::istringstream lines(read_file(path));
    for (std::string line; std::getline(lines, line);) {
        // curl marks an HttpOnly cookie by putting these ten characters in front of its domain, so
        // such a line holds a cookie although it starts like a comment.
        if (line.starts_with("#HttpOnly_"))
            line.erase(0, 10);
        else if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // The fields are domain, subdomain flag, path, secure flag, expiry, name and value, so
        // index 5 is the name. Six are enough, because getline yields no seventh field when the
        // value after the last tab is empty.
        if (fields.size() >= 6)
            cookies.push_back(fields[0] + " " + fields[5]);
    }
    return cookies;
}

// `prefix` followed by each number from `first` up to `last`, without it.
std::vector<std::string> numbered(std::string const& prefix, int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i < last; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// The shell's host with blocking work on a real pool, bounded like the program's.
class PooledServiceHost final : public shell::ServiceHost {
public:
    PooledServiceHost(std::filesystem::path data_dir, std::size_t threads)
        : m_data_dir(std::move(data_dir))
        , m_pool(threads, std::chrono::seconds(10))
    {
    }
    std::filesystem::path webview_data_dir() const override { return m_data_dir; }
    void spawn_blocking(std::function<void()> work) override { m_pool.submit(std::move(work)); }
    // Runs at once on the calling thread, as there is no main loop here to post to.
    void post_to_main(std::function<void()> work) override { work(); }
    void request_exit(int) override { }
    void request_restart() override { }

private:
    std::filesystem::path m_data_dir;
    BlockingPool m_pool;
};

// Polls `done` until it holds or the test's own bound ends.
template<class Done>
bool eventually(Done done, std::chrono::seconds bound = std::chrono::seconds(30))
{
    auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        // The clock is looked at only after the condition has failed, so one that already holds
        // succeeds without a sleep.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Counts the saves of one file in `dir`: the atomic writer renames each into place. Its move from
// the temporary's name is watched too, or the kernel would fold renames read late into one.
class SaveCounter {
public:
    // The descriptor is non-blocking so that `saves` can read until nothing is left and return.
    // Only renames after this point are seen, so the counter has to exist before the service whose
    // saves it counts.
    SaveCounter(std::filesystem::path const& dir, std::string name)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_name(std::move(name))
    {
        ::inotify_add_watch(m_fd, dir.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~SaveCounter() { ::close(m_fd); }
    SaveCounter(SaveCounter const&) = delete;
    SaveCounter& operator=(SaveCounter const&) = delete;

    [[nodiscard]] bool watching() const { return m_fd >= 0; }
    // Drains the events queued so far and adds them to a running total, so a later call includes
    // the saves of earlier ones. An empty queue makes read return -1, which ends the loop.
    int saves()
    {
        // The events are read in place, so the buffer needs their alignment. A record is the
        // struct followed by `len` bytes of padded name, and the step to the next one has to add
        // both.
        alignas(inotify_event) std::array<char, 64 * 1024> buffer {};
        for (;;) {
            auto got = ::read(m_fd, buffer.data(), buffer.size());
            if (got <= 0)
                return m_saves;
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                auto const* event = reinterpret_cast<inotify_event const*>(buffer.data() + at);
                // Only arrivals under the final name count, so the event for the temporary's old
                // name adds 0. The length is tested first because an event without a name has no
                // text to compare.
                m_saves += (event->mask & IN_MOVED_TO) != 0 && event->len > 0 && m_name == event->name;
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

private:
    int m_fd;
    std::string m_name;
    int m_saves { 0 };
};

// A host that keeps the blocking work it is given until the test runs it.
class HeldWorkHost final : public shell::ServiceHost {
public:
    explicit HeldWorkHost(std::filesystem::path data_dir)
        : m_data_dir(std::move(data_dir))
    {
    }
    std::filesystem::path webview_data_dir() const override { return m_data_dir; }
    void spawn_blocking(std::function<void()> work) override { held.push_back(std::move(work)); }
    void post_to_main(std::function<void()> work) override { work(); }
    void request_exit(int) override { }
    void request_restart() override { }

    // Work stays here in the order it was given, so a test can see that a call has only queued
    // something and then run it on a thread of its choice.
    std::vector<std::function<void()>> held;

private:
    std::filesystem::path m_data_dir;
};

// Names are compared without regard to case, and the first match wins, so a repeated header shows
// only its first value. The text for a missing header keeps it apart from one that is present but
// empty.
std::string header_of(json const& answer, std::string const& name)
{
    for (auto const& pair : answer["headers"]) {
        if (strcasecmp(pair[0].get<std::string>().c_str(), name.c_str()) == 0)
            return pair[1];
    }
    return "<none>";
}

// The answer carries the body as base64 text whatever its type; tests compare the raw bytes behind
// it.
std::string body_of(json const& answer)
{
    return *decode_base64_lenient(answer["body"].get<std::string>());
}

// Answers what the request looked like, so a test sees exactly what reached the server.
TestHttpResponse echo(TestHttpRequest const& request)
{
    json headers = json::object();
    for (auto const& [name, value] : request.headers) {
        std::string lower;
        for (char c : name)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Names are lowered so that tests can look them up in one spelling. A header sent twice
        // keeps only its last value here.
        headers[lower] = value;
    }
    // The request body is base64 inside the JSON because a JSON string has to be valid UTF-8, and
    // one test sends bytes such as 0xff that are not.
    json seen { { "method", request.method }, { "target", request.target }, { "headers", headers }, { "body", encode_base64(request.body) } };
    return { .headers = { { "Content-Type", "application/json" } }, .body = seen.dump() };
}

// Takes off two layers: the base64 of the answer's body, then the JSON that `echo` wrote into it.
// It fits only answers that came from `echo`, and the "body" inside is still base64.
json seen_by_server(json const& answer)
{
    return json::parse(body_of(answer));
}

// Members are destroyed in reverse order, and the tests rely on it: the server ends before the
// routes and the mutex its handler uses, then the service, which may still write cookies, then the
// host and at last the folder. A new member belongs after whatever it uses.
class HttpServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The port is known only once the server listens, and `url` builds its addresses on that
        // server, so it starts before anything else.
        m_port = *m_server.start();
        ASSERT_TRUE(m_service.initialise(m_host));
    }

    // Returns the service's answer itself, so requests made one after another in a test reach the
    // server in that order.
    Result<json> fetch(json args, std::vector<int> scopes = { FETCH_SCOPE })
    {
        return m_host.call(m_service, "fetch", std::move(args), std::move(scopes));
    }

    std::string url(std::string_view path) const { return m_server.url(path); }

    // Takes the lock because the server looks routes up while it runs. Setting a path again
    // replaces its handler, so a test may add or change routes between requests.
    void route(std::string const& path, vorn::tools::TestHttpHandler handler)
    {
        std::lock_guard lock(m_routes_mutex);
        m_routes[path] = std::move(handler);
    }

    TempDir m_dir;
    std::filesystem::path m_data_dir { m_dir.path() / "local" / "com.vorn.server-browser" };
    FakeServiceHost m_host { m_data_dir };
    HttpService m_service;
    std::mutex m_routes_mutex;
    std::map<std::string, vorn::tools::TestHttpHandler> m_routes;
    TestHttpServer m_server { [this](TestHttpRequest const& request) {
        // The query is cut off for the lookup only: "/set?c0" and "/set?c1" both find "/set",
        // while the handler still gets the full target.
        auto path = request.target.substr(0, request.target.find('?'));
        // Held while the handler runs as well, so handlers of this server run one at a time and
        // may touch shared test data. A handler that called `route` would lock the mutex twice.
        std::lock_guard lock(m_routes_mutex);
        auto found = m_routes.find(path);
        return found == m_routes.end() ? echo(request) : found->second(request);
    } };
    std::uint16_t m_port { 0 };
};

}

// None of the three nested folders exists beforehand, so the start has to make the whole path.
// Mode 0600 matters because the file holds login cookies that other accounts on the machine must
// not read.
TEST(HttpServiceStart, CreatesTheFolderAndAPrivateCookieFile)
{
    TempDir dir;
    auto data_dir = dir.path() / "a" / "b" / "com.vorn.server-browser";
    FakeServiceHost host(data_dir);
    HttpService service;
    ASSERT_TRUE(service.initialise(host));
    EXPECT_TRUE(std::filesystem::is_regular_file(data_dir / ".cookies"));
    EXPECT_EQ(file_mode(data_dir / ".cookies"), 0600u);
}

TEST(HttpServiceStart, TightensAWiderCookieFileAndKeepsItsCookies)
{
    TempDir dir;
    // Expiry 0 marks a session cookie, which has no end date. It must not be taken for one that
    // expired long ago, or it would be lost at the start.
    std::ofstream(dir.path() / ".cookies") << "127.0.0.1\tFALSE\t/\tFALSE\t0\tkept\tyes\n";
    ::chmod((dir.path() / ".cookies").c_str(), 0644);
    FakeServiceHost host(dir.path());
    HttpService service;
    ASSERT_TRUE(service.initialise(host));
    EXPECT_EQ(file_mode(dir.path() / ".cookies"), 0600u);
    EXPECT_NE(read_file(dir.path() / ".cookies").find("kept"), std::string::npos);
}

// Without a jar the service refuses every fetch, so a start that cannot prepare or open the file
// has to report it. The first half makes the folder impossible to create, the second puts a folder
// where the file belongs.
TEST(HttpServiceStart, FailsWhenTheCookieFileCannotBeMade)
{
    TempDir dir;
    // A plain file where the folder should be; and a folder where the cookie file should be.
    std::ofstream(dir.path() / "blocked") << "x";
    FakeServiceHost blocked_folder(dir.path() / "blocked" / "data");
    HttpService first;
    EXPECT_FALSE(first.initialise(blocked_folder));

    std::filesystem::create_directories(dir.path() / "data" / ".cookies");
    FakeServiceHost blocked_file(dir.path() / "data");
    HttpService second;
    EXPECT_FALSE(second.initialise(blocked_file));
}

TEST(HttpServiceStart, AJarOverTheBoundIsTrimmedOldestFirst)
{
    TempDir dir;
    // Oldest first, as the jar is written: 400 of one domain, then 3,200 spread over 20 others.
    std::string jar = "# Netscape HTTP Cookie File\n";
    auto add = [&](std::string const& domain, std::string const& name) { jar += domain + "\tFALSE\t/\tFALSE\t0\t" + name + "\tv\n"; };
    for (int i = 0; i < 400; ++i)
        add("big.test", "b" + std::to_string(i));
    std::vector<std::string> newest;
    for (int i = 0; i < 3200; ++i) {
        // Spread evenly, each of the 20 domains gets 3,200 / 20 = 160 cookies, which is under the
        // per-domain bound of 180, so only the total bound can touch them.
        auto domain = "d" + std::to_string(i % 20) + ".test";
        add(domain, "n" + std::to_string(i));
        // The 180 left of big.test and these 3,200 make 3,380, and the total bound keeps 3,000.
        // The 380 that go are the 180 of big.test and then n0 to n199, so n200 is the first to
        // stay.
        if (i >= 200)
            newest.push_back(domain + " n" + std::to_string(i));
    }
    // Expiry 1 is one second after the epoch, long past. As the last line it would count as the
    // newest cookie, so if it were not dropped before the trimming it would push out n200.
    jar += "gone.test\tFALSE\t/\tFALSE\t1\texpired\tv\n";
    std::ofstream(dir.path() / ".cookies") << jar;

    FakeServiceHost host(dir.path());
    HttpService service;
    // The file is read right after this without polling, so the trimmed jar has to be on disk by
    // the time `initialise` returns.
    ASSERT_TRUE(service.initialise(host));
    // 180 of big.test pass the per-domain bound; being the oldest, they then go first to the total one.
    EXPECT_EQ(cookies_in(dir.path() / ".cookies"), newest);
}

TEST_F(HttpServiceTest, PassesMethodHeadersBodyAndStatusThrough)
{
    route("/status", [](TestHttpRequest const&) {
        return TestHttpResponse { .status = 418, .reason = "I'm a teapot", .headers = { { "X-Reply", "brewed" } }, .body = "short and stout" };
    });
    struct Case {
        char const* method;
        char const* sent_method;
        std::string body;
    };
    // "post" has to go out in capitals, as fetch does with the common methods. The PUT body starts
    // with a NUL and holds bytes that are not UTF-8, so it shows that bodies are handled neither
    // as C strings nor as text; its length 4 is given because the literal would otherwise end at
    // the NUL.
    Case const cases[] = {
        { "GET", "GET", "" },
        { "post", "POST", "{\"a\":1}" },
        { "PUT", "PUT", std::string("\0\x01\xff\xfe", 4) },
        { "DELETE", "DELETE", "" },
        { "PATCH", "PATCH", "patched" },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.method);
        json args { { "url", url("/echo?q=1") }, { "method", test.method }, { "headers", json::array({ json::array({ "X-Client-UA", "vorn/1.8.0" }), json::array({ "Content-Type", "application/json" }) }) } };
        // An empty body is left out rather than sent as empty text, because a GET that comes with
        // a body is refused.
        if (!test.body.empty())
            args["body"] = encode_base64(test.body);
        auto answer = fetch(args);
        ASSERT_TRUE(answer) << answer.error().message;
        EXPECT_EQ((*answer)["status"], 200);
        EXPECT_EQ((*answer)["statusText"], "OK");
        EXPECT_EQ(header_of(*answer, "content-type"), "application/json");
        auto seen = seen_by_server(*answer);
        EXPECT_EQ(seen["method"], test.sent_method);
        EXPECT_EQ(seen["target"], "/echo?q=1");
        EXPECT_EQ(seen["headers"]["x-client-ua"], "vorn/1.8.0");
        EXPECT_EQ(*decode_base64_lenient(seen["body"].get<std::string>()), test.body);
        // curl can add an Expect header to a request with a body and then wait for the server's
        // go-ahead, which would delay the upload. It has to be kept out.
        EXPECT_FALSE(seen["headers"].contains("expect"));
    }

    auto status = fetch({ { "url", url("/status") } });
    // A status such as 418 is still an answer: the call succeeds and the page reads the status, as
    // with a browser's fetch. Errors are left for exchanges that did not complete.
    ASSERT_TRUE(status);
    EXPECT_EQ((*status)["status"], 418);
    EXPECT_EQ((*status)["statusText"], "I'm a teapot");
    EXPECT_EQ(header_of(*status, "X-Reply"), "brewed");
    EXPECT_EQ(body_of(*status), "short and stout");
    EXPECT_EQ((*status)["url"], url("/status"));
}

TEST_F(HttpServiceTest, AddsNoContentTypeOfItsOwnAndEncodesLikeABrowser)
{
    auto answer = fetch({ { "url", url("/echo?name=服 务") }, { "method", "POST" }, { "body", encode_base64("a=b") } });
    ASSERT_TRUE(answer) << answer.error().message;
    auto seen = seen_by_server(*answer);
    // curl labels a POST body as form data unless it is told otherwise, and "a=b" would even pass
    // for a form. The type has to come from the page or be missing.
    EXPECT_FALSE(seen["headers"].contains("content-type"));
    // The two characters become their three UTF-8 bytes each, the first giving %E6%9C%8D and the
    // second %E5%8A%A1, and the space between them becomes %20 rather than a plus sign.
    EXPECT_EQ(seen["target"], "/echo?name=%E6%9C%8D%20%E5%8A%A1");
}

TEST_F(HttpServiceTest, HeaderBytesTravelAsLatin1Characters)
{
    route("/latin", [](TestHttpRequest const& request) {
        return TestHttpResponse { .headers = { { "X-Back", request.header("X-Name").value_or("") } } };
    });
    // U+00E9 is below U+0100, so it fits into one header byte. The route sends back the bytes it
    // received, so a conversion made in only one direction would come back as different text.
    auto answer = fetch({ { "url", url("/latin") }, { "headers", json::array({ json::array({ "X-Name", "caf\u00e9" }) }) } });
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(header_of(*answer, "X-Back"), "caf\u00e9");
}

TEST_F(HttpServiceTest, RefusesBeforeSendingAnything)
{
    struct Case {
        json args;
        std::vector<int> scopes;
        std::string text;
    };
    // Each row breaks one rule and names the exact text the page gets. The line break in "X-A"
    // would otherwise begin a header of its own, the space is not allowed in a header name, and
    // U+4E2D is too large for a single header byte. The row with no scopes uses an address that is
    // fine once the scope is there.
    Case const cases[] = {
        { { { "url", "ftp://127.0.0.1/file" } }, { FETCH_SCOPE }, "scheme ftp not supported" },
        { { { "url", "file:///etc/passwd" } }, { FETCH_SCOPE }, "scheme file not supported" },
        { { { "url", url("/echo") } }, {}, "url not allowed on the configured scope: " + url("/echo") },
        { { { "url", url("/echo") }, { "headers", json::array({ json::array({ "X-A", "1\r\nX-Injected: 2" }) }) } }, { FETCH_SCOPE }, "invalid HTTP header" },
        { { { "url", url("/echo") }, { "headers", json::array({ json::array({ "Bad Name", "1" }) }) } }, { FETCH_SCOPE }, "invalid HTTP header" },
        { { { "url", url("/echo") }, { "headers", json::array({ json::array({ "X-Wide", "\u4e2d" }) }) } }, { FETCH_SCOPE }, "invalid HTTP header" },
        { { { "url", url("/echo") }, { "method", "GET" }, { "body", "YQ==" } }, { FETCH_SCOPE }, "a GET request cannot have a body" },
        { { { "url", url("/echo") }, { "method", "CONNECT" } }, { FETCH_SCOPE }, "HTTP method CONNECT is not allowed" },
        { { { "url", url("/echo") }, { "body", "%%%" } }, { FETCH_SCOPE }, "body must be base64 text" },
        { { { "url", "/relative" } }, { FETCH_SCOPE }, "invalid URL: relative URL without a base" },
        { { { "method", "GET" } }, { FETCH_SCOPE }, "missing url" },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.args.dump());
        auto answer = fetch(test.args, test.scopes);
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().message, test.text);
    }
    // The fixture gives each test its own server, so this count covers all the rows above: a
    // single request sent before its refusal would show here.
    EXPECT_EQ(m_server.request_count(), 0u);
}

TEST_F(HttpServiceTest, TheAddressIsParsedAsTheUrlStandardDoesBeforeItIsChecked)
{
    struct Case {
        std::string url;
        std::vector<int> scopes;
        // The target the server saw, or the refusal.
        std::string outcome;
    };
    // The bare origin, which begins with "http". One row drops those four letters with substr(4)
    // and puts "ht\ttp" in their place, so the tab sits inside the scheme; with the breaks in its
    // path and query removed as well, the server sees "/echo?a=b".
    auto const base = url("");
    // The lengths 5 and 4 are given because those strings begin with a NUL that would otherwise
    // end them. In "/echo/../x y" the two dots cancel "echo", the space is encoded and the
    // fragment is dropped, which leaves "/x%20y" both at the server and in the answer's url.
    Case const cases[] = {
        { "  " + url("/echo?q=1") + "  ", { FETCH_SCOPE }, "/echo?q=1" },
        { "\t\t" + url("/echo") + "\t", { FETCH_SCOPE }, "/echo" },
        { std::string("\0\x01\x1f\r\n", 5) + url("/echo") + std::string("\0\x1b \n", 4), { FETCH_SCOPE }, "/echo" },
        { "ht\ttp" + base.substr(4) + "/ec\nho?a=\rb", { FETCH_SCOPE }, "/echo?a=b" },
        { " " + url("/echo/../x y") + "#fragment ", { FETCH_SCOPE }, "/x%20y" },
        { "  ftp://127.0.0.1/file", { FETCH_SCOPE }, "scheme ftp not supported" },
        { "\tfile:///etc/passwd", { FETCH_SCOPE }, "scheme file not supported" },
        { "  " + url("/echo") + "  ", {}, "url not allowed on the configured scope: " + url("/echo") },
        { " \t /echo ", { FETCH_SCOPE }, "invalid URL: relative URL without a base" },
        { " \n ", { FETCH_SCOPE }, "invalid URL: relative URL without a base" },
        // Only C0 controls and the space are blanks to the standard.
        { "\u00a0" + url("/echo"), { FETCH_SCOPE }, "invalid URL: relative URL without a base" },
        { "  http:// ", { FETCH_SCOPE }, "invalid URL: empty host" },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(json(test.url).dump());
        // Taken anew for each row, since the rows that succeed raise the count too.
        auto before = m_server.request_count();
        auto answer = fetch({ { "url", test.url } }, test.scopes);
        // A leading slash tells an expected target from a refusal, as none of the refusal texts
        // starts with one.
        if (test.outcome.starts_with("/")) {
            ASSERT_TRUE(answer) << answer.error().message;
            EXPECT_EQ(seen_by_server(*answer)["target"], test.outcome);
            EXPECT_EQ((*answer)["url"], url(test.outcome));
        } else {
            ASSERT_FALSE(answer);
            EXPECT_EQ(answer.error().message, test.outcome);
            EXPECT_EQ(m_server.request_count(), before);
        }
    }

    // The blanks have to be skipped before the scheme is recognised as well, because a data:
    // address takes another path through the service than an http one.
    auto data = fetch({ { "url", " data:text/plain,hi\t" } });
    ASSERT_TRUE(data) << data.error().message;
    EXPECT_EQ(body_of(*data), "hi");
}

TEST_F(HttpServiceTest, OtherCommandsOfTheGroupAreNotSupported)
{
    // The answer of "fetch" already holds the whole body, so there is no command to read it
    // afterwards. The error names the full command, prefix included.
    auto answer = m_host.call(m_service, "fetch_read_body", json::object());
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message, "Command plugin:http|fetch_read_body is not supported on this platform");
}

TEST_F(HttpServiceTest, AnswersDataUrlsWithoutTheNetwork)
{
    // The media type in the address comes back as the content-type header and the status is 200,
    // so the page can treat the result like a server's answer.
    auto answer = fetch({ { "url", "data:text/plain;base64,aGk=" } });
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ((*answer)["status"], 200);
    EXPECT_EQ(header_of(*answer, "content-type"), "text/plain");
    EXPECT_EQ(body_of(*answer), "hi");
}

TEST_F(HttpServiceTest, CookiesComeBackAndOutliveTheService)
{
    route("/login", [](TestHttpRequest const&) {
        // The first cookie has a lifetime and is HttpOnly, so the file holds it with an expiry and
        // the marked domain. The second is a session cookie, which a browser would usually drop on
        // closing; here both have to survive a restart.
        return TestHttpResponse { .headers = { { "Set-Cookie", "token=abc123; Path=/; Max-Age=3600; HttpOnly" }, { "Set-Cookie", "visit=1; Path=/" } } };
    });
    route("/whoami", [](TestHttpRequest const& request) { return TestHttpResponse { .body = request.header("Cookie").value_or("") }; });

    ASSERT_TRUE(fetch({ { "url", url("/login") } }));
    auto same_run = fetch({ { "url", url("/whoami") } });
    ASSERT_TRUE(same_run);
    EXPECT_NE(body_of(*same_run).find("token=abc123"), std::string::npos);
    EXPECT_NE(body_of(*same_run).find("visit=1"), std::string::npos);

    // Saved while the service runs, so a crash loses no more than the last moments.
    auto cookie_file = m_data_dir / ".cookies";
    // The file separates name and value with a tab, hence the search text. Both cookies came in
    // one answer, so once this one is in the file the other is expected there too.
    EXPECT_TRUE(eventually([&] { return read_file(cookie_file).find("visit\t1") != std::string::npos; }));
    EXPECT_NE(read_file(cookie_file).find("abc123"), std::string::npos);
    EXPECT_EQ(file_mode(cookie_file), 0600u);

    // A second start of the program: a new service on the same folder.
    FakeServiceHost next_host(m_data_dir);
    // The fixture's service is still running at this point, so the new one starts from what was
    // saved along the way and not from a last save at the end.
    HttpService next_run;
    ASSERT_TRUE(next_run.initialise(next_host));
    auto after_restart = next_host.call(next_run, "fetch", { { "url", url("/whoami") } }, { FETCH_SCOPE });
    ASSERT_TRUE(after_restart);
    EXPECT_NE(body_of(*after_restart).find("token=abc123"), std::string::npos);
    EXPECT_NE(body_of(*after_restart).find("visit=1"), std::string::npos);
    EXPECT_EQ(file_mode(cookie_file), 0600u);
}

TEST_F(HttpServiceTest, AFloodingHostKeepsItsNewestCookiesAndNoOtherHostLosesAny)
{
    // 50 cookies an answer, the most curl takes from one.
    route("/flood", [](TestHttpRequest const& request) {
        // The number after the equals sign picks the batch: "first=50" sets c50 to c99.
        int first = std::stoi(request.target.substr(request.target.find('=') + 1));
        TestHttpResponse response;
        for (int i = first; i < first + 50; ++i)
            response.headers.emplace_back("Set-Cookie", "c" + std::to_string(i) + "=v; Path=/; Max-Age=3600");
        return response;
    });
    route("/keep", [](TestHttpRequest const&) { return TestHttpResponse { .headers = { { "Set-Cookie", "keep=1; Path=/; Max-Age=3600; HttpOnly" } } }; });
    // Both names lead to the same server, but to the jar they are two hosts. That lets one server
    // play the flooding host and the one that must lose nothing.
    auto other_host = "http://localhost:" + std::to_string(m_port);
    auto cookie_file = m_data_dir / ".cookies";
    ASSERT_TRUE(fetch({ { "url", other_host + "/keep" } }));
    // A cookie's age counts from the save that first lists it.
    ASSERT_TRUE(eventually([&] { return cookies_in(cookie_file) == std::vector<std::string> { "localhost keep" }; }));
    // 10,000 / 50 makes 200 requests, each answered before the next is sent, so the age of the
    // cookies follows their numbers.
    for (int first = 0; first < 10'000; first += 50)
        ASSERT_TRUE(fetch({ { "url", url("/flood?first=" + std::to_string(first)) } }));

    std::vector<std::string> expected { "localhost keep" };
    // The per-domain bound of 180 leaves the newest of the flood: 10,000 - 180 = 9,820 is the
    // first number to stay.
    auto flooded = numbered("127.0.0.1 c", 9820, 10'000);
    expected.insert(expected.end(), flooded.begin(), flooded.end());
    EXPECT_TRUE(eventually([&] { return cookies_in(cookie_file) == expected; }));
    // Repeats the condition of the poll so that a failure prints both lists instead of a bare
    // false.
    EXPECT_EQ(cookies_in(cookie_file), expected);

    // The next run knows which are oldest: one more cookie pushes out c9820 alone.
    FakeServiceHost next_host(m_data_dir);
    HttpService next_run;
    ASSERT_TRUE(next_run.initialise(next_host));
    route("/one", [](TestHttpRequest const&) { return TestHttpResponse { .headers = { { "Set-Cookie", "c10000=v; Path=/; Max-Age=3600" } } }; });
    ASSERT_TRUE(next_host.call(next_run, "fetch", { { "url", url("/one") } }, { FETCH_SCOPE }));
    // Position 0 is the cookie of localhost, so position 1 is c9820, the oldest of the flooded
    // host.
    expected.erase(expected.begin() + 1);
    expected.emplace_back("127.0.0.1 c10000");
    EXPECT_TRUE(eventually([&] { return cookies_in(cookie_file) == expected; }));
    EXPECT_EQ(cookies_in(cookie_file), expected);
}

TEST_F(HttpServiceTest, ALinkPlantedAtTheCookieFileIsReplacedNotWrittenThrough)
{
    route("/set", [](TestHttpRequest const& request) {
        auto name = request.target.substr(request.target.find('?') + 1);
        return TestHttpResponse { .headers = { { "Set-Cookie", name + "=v; Path=/; Max-Age=3600" } } };
    });
    auto cookie_file = m_data_dir / ".cookies";
    auto existing = m_dir.path() / "existing";
    std::ofstream(existing) << "keep";
    struct Case {
        char const* name;
        std::filesystem::path target;
    };
    Case const cases[] = {
        { "dangling", m_dir.path() / "created-through-link" },
        { "existing", existing },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.name);
        // The service has had its jar open since SetUp, so the link turns up between two of its
        // saves. Each round sets a cookie of another name, because only a changed jar gives it a
        // reason to save again.
        std::filesystem::remove(cookie_file);
        std::filesystem::create_symlink(test.target, cookie_file);
        ASSERT_TRUE(fetch({ { "url", url(std::string("/set?") + test.name) } }));
        // is_symlink looks at the path itself and not at what it points to. Waiting for the link
        // to go first means that the text read next comes from the new file and not from the
        // link's target.
        EXPECT_TRUE(eventually([&] { return !std::filesystem::is_symlink(cookie_file); }));
        EXPECT_NE(read_file(cookie_file).find(std::string(test.name) + "\tv"), std::string::npos);
        EXPECT_EQ(file_mode(cookie_file), 0600u);
    }
    // Writing through the dangling link would have created this file, and writing through the
    // other link would have overwritten "keep".
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "created-through-link"));
    EXPECT_EQ(read_file(existing), "keep");
}

TEST_F(HttpServiceTest, ConcurrentRequestsLoseNoCookie)
{
    route("/set", [](TestHttpRequest const& request) {
        auto name = request.target.substr(request.target.find('?') + 1);
        return TestHttpResponse { .headers = { { "Set-Cookie", name + "=v; Path=/; Max-Age=3600" } } };
    });
    constexpr int COUNT = 12;
    std::vector<std::thread> callers;
    callers.reserve(COUNT);
    std::atomic<int> failures { 0 };
    for (int i = 0; i < COUNT; ++i) {
        // Every caller waits in its own fetch, so up to twelve transfers share the loop and the
        // jar at once. The index is captured by value because the loop moves on while the threads
        // start. Failures are only counted here and judged after the joins, on the test's own
        // thread.
        callers.emplace_back([&, i] {
            if (!fetch({ { "url", url("/set?c" + std::to_string(i)) } }))
                ++failures;
        });
    }
    for (auto& caller : callers)
        caller.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(eventually([&] { return cookies_in(m_data_dir / ".cookies").size() == static_cast<std::size_t>(COUNT); }));

    FakeServiceHost next_host(m_data_dir);
    HttpService next_run;
    ASSERT_TRUE(next_run.initialise(next_host));
    route("/whoami", [](TestHttpRequest const& request) { return TestHttpResponse { .body = request.header("Cookie").value_or("") }; });
    auto answer = next_host.call(next_run, "fetch", { { "url", url("/whoami") } }, { FETCH_SCOPE });
    ASSERT_TRUE(answer);
    // The "=v" is part of the search so that c1 is not found inside c10 or c11.
    for (int i = 0; i < COUNT; ++i)
        EXPECT_NE(body_of(*answer).find("c" + std::to_string(i) + "=v"), std::string::npos) << i;
}

TEST_F(HttpServiceTest, CookiesAreSavedTogetherAndAllOfThemWhenTheServiceEnds)
{
    route("/set", [](TestHttpRequest const& request) {
        auto name = request.target.substr(request.target.find('?') + 1);
        return TestHttpResponse { .headers = { { "Set-Cookie", name + "=v; Path=/; Max-Age=3600" } } };
    });
    constexpr int ANSWERS = 30;
    TempDir dir;
    // Made before the service, so that even a save during its start is counted.
    SaveCounter counter(dir.path(), ".cookies");
    ASSERT_TRUE(counter.watching());
    std::chrono::steady_clock::duration took {};
    {
        FakeServiceHost host(dir.path());
        HttpService service;
        ASSERT_TRUE(service.initialise(host));
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < ANSWERS; ++i)
            ASSERT_TRUE(host.call(service, "fetch", { { "url", url("/set?c" + std::to_string(i)) } }, { FETCH_SCOPE }));
        // Measured before the service ends, because the last save is one of the two fixed ones in
        // the limit below. If the thirty answers take three save intervals, the limit is 2 + 3 = 5
        // saves, far fewer than one for each answer.
        took = std::chrono::steady_clock::now() - start;
    }
    // No polling here: leaving the block has ended the service, and its end writes whatever was
    // still unsaved.
    EXPECT_EQ(cookies_in(dir.path() / ".cookies"), numbered("127.0.0.1 c", 0, ANSWERS));
    // One save at once, then at most one an interval, and the last at the end.
    EXPECT_LE(counter.saves(), 2 + took / COOKIE_SAVE_INTERVAL);
}

TEST_F(HttpServiceTest, AKeptCookieOverTheSizeBrowsersKeepIsSkippedAndTheOthersKept)
{
    route("/whoami", [](TestHttpRequest const& request) { return TestHttpResponse { .body = request.header("Cookie").value_or("") }; });
    auto line = [](std::string const& name, std::string const& value) { return "127.0.0.1\tFALSE\t/\tFALSE\t0\t" + name + "\t" + value + "\n"; };
    // Name and value of "full" take 4,096 bytes, of "over" one more.
    std::string const full(4092, 'f');
    TempDir dir;
    // The lines that are too long stand between good ones, so a reader that stopped at one of
    // them, or cut it into pieces, would lose or garble "z". The huge value and the long comment
    // are 10 << 20 = 10,485,760 characters each; the comment shows that length alone does no harm
    // to the lines after it.
    std::ofstream(dir.path() / ".cookies") << "# Netscape HTTP Cookie File\n"
                                           << line("a", "1") << line("full", full) << line("over", std::string(4093, 'o'))
                                           << line("huge", std::string(10u << 20, 'h')) << std::string(10u << 20, '#') << "\n"
                                           << line("z", "2");
    {
        FakeServiceHost host(dir.path());
        HttpService service;
        ASSERT_TRUE(service.initialise(host));
        // The Cookie header that comes back shows what was loaded from the file, while the check
        // after the block shows what the service leaves in it.
        auto answer = host.call(service, "fetch", { { "url", url("/whoami") } }, { FETCH_SCOPE });
        ASSERT_TRUE(answer) << answer.error().message;
        auto sent = body_of(*answer);
        EXPECT_NE(sent.find("a=1"), std::string::npos);
        EXPECT_NE(sent.find("z=2"), std::string::npos);
        EXPECT_NE(sent.find("full=" + full), std::string::npos);
        EXPECT_EQ(sent.find("over="), std::string::npos);
        EXPECT_EQ(sent.find("huge="), std::string::npos);
    }
    EXPECT_EQ(cookies_in(dir.path() / ".cookies"), (std::vector<std::string> { "127.0.0.1 a", "127.0.0.1 full", "127.0.0.1 z" }));
}

// The second address has a space, a control byte and a tab in front, a line break inside the
// scheme and mixed case, so it reaches the pool only if the service recognises the scheme as
// loosely as the parser does.
TEST(HttpServiceDataUrl, IsAnsweredFromTheBlockingPoolNotTheCallingThread)
{
    TempDir dir;
    HeldWorkHost host(dir.path());
    HttpService service;
    ASSERT_TRUE(service.initialise(host));
    // However the URL Standard lets the scheme be written.
    for (char const* url : { "data:text/plain;base64,aGk=", " \x01\tDa\nTA:text/plain,hi" }) {
        SCOPED_TRACE(json(url).dump());
        // Emptied for each round, so that the one piece of work found afterwards belongs to this
        // address.
        host.held.clear();
        std::optional<Result<json>> answer;
        std::thread::id answered_on;
        service.handle({ "fetch", { { "url", url } }, "main", "vorn://app/index.html", { FETCH_SCOPE } }, [&](Result<json> result) {
            answer = std::move(result);
            answered_on = std::this_thread::get_id();
        });
        // `handle` has returned and the held work has not run, so an answer at this point could
        // only have been made on this thread.
        EXPECT_FALSE(answer.has_value()) << "answered on the calling thread";
        ASSERT_EQ(host.held.size(), 1u);
        // A thread of its own plays the pool. The join comes before `answer` is read, so the write
        // made there is complete and visible here.
        std::thread pool(host.held.front());
        pool.join();
        ASSERT_TRUE(answer.has_value());
        ASSERT_TRUE(*answer) << answer->error().message;
        EXPECT_EQ(body_of(**answer), "hi");
        EXPECT_NE(answered_on, std::this_thread::get_id());
    }
}

TEST_F(HttpServiceTest, TimesOutOnASilentServer)
{
    // Stalls for 5,000 ms against a limit of 300 ms, so the limit is reached long before the
    // server would say anything.
    route("/silent", [](TestHttpRequest const&) { return TestHttpResponse { .action = ResponseAction::Stall, .stall_for = std::chrono::milliseconds(5000) }; });
    // The head at once, then a byte a second: the limit holds for the body as well.
    route("/trickle", [](TestHttpRequest const&) {
        // At this pace the body takes 100 seconds, yet data keeps arriving, so a limit on silence
        // alone would not be enough to end it.
        return TestHttpResponse { .body = std::string(100, 'x'), .action = ResponseAction::Trickle, .stall_for = std::chrono::milliseconds(1000) };
    });
    for (char const* path : { "/silent", "/trickle" }) {
        SCOPED_TRACE(path);
        auto answer = fetch({ { "url", url(path) }, { "timeout", 300 } });
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().message, "request timed out");
    }
}

TEST_F(HttpServiceTest, AServerThatHangsUpIsAnError)
{
    route("/hangup", [](TestHttpRequest const&) { return TestHttpResponse { .action = ResponseAction::CloseEarly }; });
    // The two routes fail at different points: one closes without an answer, the other in the
    // middle of a 1,000-byte body. In the second case the part received must not pass for a whole
    // answer.
    route("/half", [](TestHttpRequest const&) { return TestHttpResponse { .body = std::string(1000, 'x'), .action = ResponseAction::CloseMidBody }; });
    for (char const* path : { "/hangup", "/half" }) {
        SCOPED_TRACE(path);
        auto answer = fetch({ { "url", url(path) } });
        ASSERT_FALSE(answer);
        // rfind from position 0 only asks whether the text starts this way. The rest depends on
        // how the connection failed, so it is not compared.
        EXPECT_EQ(answer.error().message.rfind("request failed: ", 0), 0u) << answer.error().message;
    }
}

TEST_F(HttpServiceTest, ARequestThatIsNoGetOrHeadGoesOutOnceWhenItsConnectionDies)
{
    route("/kept", [](TestHttpRequest const&) { return TestHttpResponse { .body = "warm", .keep_alive = true }; });
    std::map<std::string, int> seen;
    route("/dies", [&](TestHttpRequest const& request) {
        // Counts what arrives under each method, so a repeat shows as 2. curl may send a request
        // again when a reused connection dies before any answer, and for these methods that could
        // do the same work twice. The fixture holds the routes' mutex during this call, which is
        // why the count is read under it below.
        ++seen[request.method];
        return TestHttpResponse { .action = ResponseAction::Reset };
    });
    // GET and HEAD share one kept connection; each method below then finds it warm.
    for (char const* method : { "GET", "HEAD", "GET" }) {
        auto warm = fetch({ { "url", url("/kept") }, { "method", method } });
        ASSERT_TRUE(warm) << warm.error().message;
    }
    // Three requests over one connection prove that it is kept and reused. Without reuse the
    // situation this test is about would not arise.
    EXPECT_EQ(m_server.connection_count(), 1u);

    for (char const* method : { "POST", "PUT", "PATCH", "DELETE", "OPTIONS" }) {
        SCOPED_TRACE(method);
        // The reset at the end of each round kills the connection, so every method needs a fresh
        // warm one.
        auto warm = fetch({ { "url", url("/kept") } });
        ASSERT_TRUE(warm) << warm.error().message;
        json args { { "url", url("/dies") }, { "method", method } };
        // DELETE and OPTIONS go without a body, so the rule is shown to depend on the method and
        // not on whether there is something to upload.
        if (std::string_view(method) != "DELETE" && std::string_view(method) != "OPTIONS")
            args["body"] = encode_base64("a=1");
        auto answer = fetch(args);
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().message.rfind("request failed: ", 0), 0u) << answer.error().message;
        std::lock_guard lock(m_routes_mutex);
        EXPECT_EQ(seen[method], 1);
    }
}

TEST_F(HttpServiceTest, NoServerListeningIsAnError)
{
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0) << std::strerror(errno);
    sockaddr_in address {};
    // The port is left at 0, so the kernel picks a free one, which getsockname then reads back.
    // The socket is closed without ever listening, so a connection to that port is refused.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // The socket address holds the port in network byte order, so it is turned round before it
    // goes into the text.
    auto answer = fetch({ { "url", "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/" } });
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message, "request failed: Couldn't connect to server");
}

TEST_F(HttpServiceTest, FollowsRedirectsTheWayFetchDoes)
{
    auto redirect = [this](int status, std::string const& target) {
        // The target is made into a full address when the route is set, and the handler keeps its
        // own copy, so it does not depend on the arguments afterwards.
        return [status, location = url(target)](TestHttpRequest const&) {
            return TestHttpResponse { .status = status, .reason = "Moved", .headers = { { "Location", location } } };
        };
    };
    route("/302", redirect(302, "/echo"));
    route("/303", redirect(303, "/echo"));
    route("/307", redirect(307, "/echo"));
    route("/loop", redirect(302, "/loop"));
    struct Case {
        char const* path;
        char const* method;
        char const* arrived_as;
        bool body_kept;
    };
    // A POST that meets a 302, and a PUT that meets a 303, go on as a GET without their body. A
    // PUT at a 302 and a POST at a 307 are repeated as they were, body included.
    Case const cases[] = {
        { "/302", "POST", "GET", false },
        { "/302", "PUT", "PUT", true },
        { "/303", "PUT", "GET", false },
        { "/307", "POST", "POST", true },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(std::string(test.path) + " " + test.method);
        auto answer = fetch({ { "url", url(test.path) }, { "method", test.method }, { "body", encode_base64("payload") }, { "headers", json::array({ json::array({ "Content-Type", "text/plain" }) }) } });
        ASSERT_TRUE(answer) << answer.error().message;
        EXPECT_EQ((*answer)["url"], url("/echo"));
        auto seen = seen_by_server(*answer);
        EXPECT_EQ(seen["method"], test.arrived_as);
        EXPECT_EQ(*decode_base64_lenient(seen["body"].get<std::string>()), test.body_kept ? "payload" : "");
        // The content type describes the body, so it has to go when the body goes and stay when it
        // stays.
        EXPECT_EQ(seen["headers"].contains("content-type"), test.body_kept);
    }

    // With "manual" the page gets the 302 itself, with its Location header, and nothing is
    // requested from the target.
    auto manual = fetch({ { "url", url("/302") }, { "redirect", "manual" } });
    ASSERT_TRUE(manual);
    EXPECT_EQ((*manual)["status"], 302);
    EXPECT_EQ(header_of(*manual, "Location"), url("/echo"));

    auto refused = fetch({ { "url", url("/302") }, { "redirect", "error" } });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "unexpected redirect");

    // No limit is passed here, so the request's default of 20 redirections is what ends the loop.
    auto looping = fetch({ { "url", url("/loop") } });
    ASSERT_FALSE(looping);
    EXPECT_EQ(looping.error().message, "too many redirects");

    // Zero is a real limit and means that not even the first redirect is followed; it must not be
    // read as "use the default".
    auto capped = fetch({ { "url", url("/302") }, { "maxRedirections", 0 } });
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.error().message, "too many redirects");
}

TEST_F(HttpServiceTest, RedirectsLeaveTheSchemesAndCredentialsBehind)
{
    route("/to-ftp", [](TestHttpRequest const&) { return TestHttpResponse { .status = 302, .headers = { { "Location", "ftp://127.0.0.1/x" } } }; });
    // A redirect's target is refused with the same text as a first address, because the service
    // hands the fetch a check that runs `parse_remote_url` with the call's scopes.
    auto to_ftp = fetch({ { "url", url("/to-ftp") } });
    ASSERT_FALSE(to_ftp);
    EXPECT_EQ(to_ftp.error().message, "scheme ftp not supported");

    // Another port is another origin.
    TestHttpServer other(echo);
    auto other_port = other.start();
    ASSERT_TRUE(other_port);
    route("/away", [&](TestHttpRequest const&) { return TestHttpResponse { .status = 307, .headers = { { "Location", other.url("/echo") } } }; });
    route("/here", [this](TestHttpRequest const&) { return TestHttpResponse { .status = 307, .headers = { { "Location", url("/echo") } } }; });
    // Both routes answer 307, which repeats the request unchanged, so the change of origin is the
    // only thing that can make this header disappear.
    json headers = json::array({ json::array({ "Authorization", "Bearer secret" }) });
    auto away = fetch({ { "url", url("/away") }, { "headers", headers } });
    ASSERT_TRUE(away) << away.error().message;
    EXPECT_FALSE(seen_by_server(*away)["headers"].contains("authorization"));
    // The counterpart: within one origin the header has to stay, or a page's request would lose
    // its login on a simple move.
    auto here = fetch({ { "url", url("/here") }, { "headers", headers } });
    ASSERT_TRUE(here);
    EXPECT_EQ(seen_by_server(*here)["headers"]["authorization"], "Bearer secret");
}

TEST_F(HttpServiceTest, ARunawayBodyIsRefusedNotHeld)
{
    // (64 << 20) + 1 is 67,108,865 bytes, a single byte over 64 MiB. The page gets an error then,
    // not a body cut off at the limit.
    route("/huge", [](TestHttpRequest const&) { return TestHttpResponse { .body = std::string((64u << 20) + 1, 'x') }; });
    auto answer = fetch({ { "url", url("/huge") } });
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message, "response body too large");
}

TEST_F(HttpServiceTest, TheBodyIsFramedByItsOwnLength)
{
    // Were 999 sent, the server would wait for 996 bytes that do not come, and "chunked" would
    // announce a framing the body does not have. Both headers are ignored and the length is taken
    // from the three bytes of the body.
    json headers = json::array({ json::array({ "Content-Length", "999" }), json::array({ "Transfer-Encoding", "chunked" }) });
    auto answer = fetch({ { "url", url("/echo") }, { "method", "POST" }, { "body", encode_base64("abc") }, { "headers", headers } });
    ASSERT_TRUE(answer) << answer.error().message;
    auto seen = seen_by_server(*answer);
    EXPECT_EQ(seen["headers"]["content-length"], "3");
    EXPECT_FALSE(seen["headers"].contains("transfer-encoding"));
    EXPECT_EQ(*decode_base64_lenient(seen["body"].get<std::string>()), "abc");
}

TEST(HttpServiceLoad, SlowFetchesLeaveTheBlockingPoolToQueries)
{
    constexpr std::size_t POOL_THREADS = 4;
    constexpr std::size_t SLOW_FETCHES = 64;
    TestHttpServer slow([](TestHttpRequest const&) {
        // A thousand bytes at 200 ms each would take 200 seconds, so none of the slow bodies is
        // complete while the checks below run.
        return TestHttpResponse { .body = std::string(1000, 'x'), .action = ResponseAction::Trickle, .stall_for = std::chrono::milliseconds(200) };
    });
    TestHttpServer quick(echo);
    ASSERT_TRUE(slow.start());
    ASSERT_TRUE(quick.start());
    TempDir dir;
    PooledServiceHost host(dir.path(), POOL_THREADS);
    HttpService service;
    ASSERT_TRUE(service.initialise(host));
    // Shared with the replies because the loop thread may still run one after a failed assertion
    // has left the test body, when a plain local would already be gone. The promises below are
    // shared for the same reason.
    auto answers = std::make_shared<std::atomic<std::size_t>>(0);
    auto start = [&](std::string const& url, shell::Reply reply) {
        service.handle({ "fetch", { { "url", url } }, "main", "vorn://app/index.html", { FETCH_SCOPE } }, std::move(reply));
    };
    for (std::size_t i = 0; i < SLOW_FETCHES; ++i)
        start(slow.url("/trickle"), [answers](Result<json> const&) { ++*answers; });
    // Waits for as many slow requests as the pool has threads. If fetches took pool threads, all
    // four would now be busy and the query below would get no turn.
    ASSERT_TRUE(eventually([&] { return slow.request_count() >= POOL_THREADS; }));

    // A server query's turn on the pool while every slow fetch trickles on.
    auto query_ran = std::make_shared<std::promise<void>>();
    host.spawn_blocking([query_ran] { query_ran->set_value(); });
    EXPECT_EQ(query_ran->get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // All of them in flight at once, and a quick fetch still goes through beside them.
    EXPECT_TRUE(eventually([&] { return slow.request_count() == SLOW_FETCHES; }));
    auto quick_answer = std::make_shared<std::promise<Result<json>>>();
    // The slow fetches share the loop thread with this one, so an answer here also shows that none
    // of them holds that thread up.
    start(quick.url("/echo"), [quick_answer](Result<json> answer) { quick_answer->set_value(std::move(answer)); });
    auto quick_future = quick_answer->get_future();
    ASSERT_EQ(quick_future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    auto answered = quick_future.get();
    ASSERT_TRUE(answered) << answered.error().message;
    EXPECT_EQ((*answered)["status"], 200);

    // A server that stops mid-body fails each fetch, and each still gets its answer.
    slow.stop();
    // The replies count failures like successes, so all 64 have to arrive. The service must still
    // be running for this, since ending it drops the remaining callbacks unanswered.
    EXPECT_TRUE(eventually([&] { return answers->load() == SLOW_FETCHES; }));
}
