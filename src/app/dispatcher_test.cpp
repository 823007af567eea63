/*
 * Exercises the dispatcher with a small table of test commands, and the program's real table for
 * its names, keys and threads. The test commands echo, wait for each other or throw, so that each
 * route through worker, blocking pool and event loop shows in the answer. Tasks run on detached
 * threads; a Recorded promise, shared by the test and the call's answer, is the one point where
 * they meet. FakeAppHandle stands in for the event loop and counts window calls made off its
 * thread.
 */
#include "app/dispatcher.hpp"

#include "accounts/credential_command_bodies.hpp"
#include "app/program_commands.hpp"
#include "browser/browser_commands.hpp"
#include "browser/test_support/fake_app_handle.hpp"
#include "commands/command_table.hpp"
#include "files/file_commands.hpp"
#include "query/query_command.hpp"
#include "signin/login_window.hpp"

#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <set>
#include <stdexcept>

namespace vorn::app {
namespace {

using commands::CommandContext;
using commands::Key;
using commands::NoArguments;
using commands::WindowContext;

// Held by shared_ptr because the answer may come from a detached thread after the test has stopped
// waiting.
struct Recorded {
    std::promise<shell::CommandResult> promise;
};

// The defaults pass the caller check, so a test spells out just what it varies. Without an `app`,
// window commands are answered as not running.
shell::PageCall make_call(std::string name, shell::CallArguments args, std::shared_ptr<Recorded> const& sink, std::string label = "main",
    std::string url = "vorn://app/index.html", std::shared_ptr<shell::AppHandle> app = nullptr)
{
    return shell::PageCall { std::move(name), std::move(args), std::move(label), std::move(url), std::move(app),
        shell::Answer([sink](shell::CommandResult result) { sink->promise.set_value(std::move(result)); }) };
}

// Runs tasks on their own threads, like the runtime's workers and its blocking pool.
CommandDispatcher::Spawner thread_spawner()
{
    // Nothing joins these threads; a test learns that a task is done from its answer alone.
    return [](Task task) { std::thread(std::move(task)).detach(); };
}

// For calls the dispatcher must take, refused ones included. Asking for the future after
// dispatching loses nothing, since the promise keeps a result that arrived earlier. Use each sink
// once: a second get_future throws.
shell::CommandResult call_and_wait(CommandDispatcher const& dispatcher, shell::PageCall call, std::shared_ptr<Recorded> const& sink)
{
    EXPECT_TRUE(dispatcher.dispatch_command(std::move(call)));
    auto future = sink->promise.get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return future.get();
}

// The order in keys() is the order of binding, so a call with neither value is told about ip
// first.
struct PairArgs {
    std::string ip;
    std::string port;
    static constexpr auto keys() { return std::array { Key<PairArgs> { "ip", &PairArgs::ip }, Key<PairArgs> { "port", &PairArgs::port } }; }
};

struct DataArgs {
    std::string data;
    static constexpr auto keys() { return std::array { Key<DataArgs> { "data", &DataArgs::data } }; }
};

// Answers an array rather than an object, so swapped arguments would show.
shell::CommandResult echo_pair(PairArgs const& args, CommandContext&) { return nlohmann::ordered_json::array({ args.ip, args.port }); }

shell::CommandResult answer_zero(NoArguments const&, CommandContext&) { return nlohmann::ordered_json(0); }

// Two calls must both be inside before either may leave.
std::latch* both_running = nullptr;

// Returns its own data, which lets the test see that each answer went to the right call.
shell::CommandResult meet_the_other_call(DataArgs const& args, CommandContext&)
{
    both_running->arrive_and_wait(); // deadlocks unless the other call runs at the same time
    return nlohmann::ordered_json(args.data);
}

// "std" throws an exception with a text and anything else throws an int, one for each catch branch
// of answer_guarded.
shell::CommandResult throw_text(DataArgs const& args, CommandContext&)
{
    if (args.data == "std")
        throw std::runtime_error("boom");
    throw 42;
}

// transform wraps a URL that was found and passes an error through untouched.
shell::CommandResult forum_url(NoArguments const&, WindowContext& context)
{
    return context.windows.current_url("forum").transform([](std::string url) { return nlohmann::ordered_json(std::move(url)); });
}

// Makes one window call before throwing, so that the fake can notice if the command runs on the
// wrong thread.
shell::CommandResult throw_on_main(DataArgs const& args, WindowContext& context)
{
    (void)context.windows.has_window("forum");
    return throw_text(args, context);
}

// The text before an exception's own words, then the whole text for a throw that has none.
constexpr commands::FailureText TEST_FAILURE { "Test task failed: ", "Test task failed: unknown error" };

// The rows stand in no special order, as make_command_table does the sorting the lookup needs. The
// window commands are given no failure text here and so show the default ones.
constexpr auto TEST_TABLE = commands::make_command_table(std::array {
    commands::worker_command<echo_pair>("query_server_a2s", TEST_FAILURE),
    commands::worker_command<answer_zero>("forum_reload", TEST_FAILURE),
    commands::pool_command<meet_the_other_call>("save_monitor_data", TEST_FAILURE),
    commands::worker_command<throw_text>("worker_throws", TEST_FAILURE),
    commands::pool_command<throw_text>("pool_throws", TEST_FAILURE),
    commands::window_command<forum_url>("forum_get_url"),
    commands::window_command<throw_on_main>("main_throws"),
});

// The blocking spawner can be replaced, which lets a test make the hop to the pool fail.
CommandDispatcher test_dispatcher(CommandDispatcher::Spawner spawn_blocking = thread_spawner())
{
    // Empty services are enough, because none of the test commands touches them.
    return CommandDispatcher(TEST_TABLE, commands::CommandServices {}, thread_spawner(), std::move(spawn_blocking));
}

TEST(CommandTable, AllTwentyNamesAreFoundExactly)
{
    auto table = program_commands();
    std::set<std::string_view> names;
    for (auto const& entry : table) {
        auto const* found = commands::find_command(table, entry.name);
        ASSERT_TRUE(found) << entry.name;
        // Comparing addresses shows that the name leads to its own row and not to another with the
        // same name.
        EXPECT_EQ(found, &entry);
        names.insert(entry.name);
    }
    EXPECT_EQ(names.size(), 20U);
    // "Query_server_a2s" is as long as the real name, so length cannot rule it out and the bytes
    // must; the trailing space fails on length already.
    for (auto const* name : { "Query_server_a2s", "query_server_a2s ", "query_server", "", "forum_get_urlx", "QUERY_SERVER_A2S" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(commands::find_command(table, name));
    }
}

// The names and keys are held against the page's table of commands by the page's tests; here
// each command is found to take its keys in order, naming a missing key only once every key
// before it is there, and to run with all of them.
TEST(CommandTable, EachCommandNamesTheFirstMissingKey)
{
    constexpr std::string_view opening = "invalid args `";
    for (auto const& entry : program_commands()) {
        SCOPED_TRACE(entry.name);
        auto args = nlohmann::json::object();
        auto bound = entry.bind(entry.name, args);
        // Starts with no arguments and adds the key each error names until binding succeeds. A
        // command without keys binds at once and skips the loop; the limit of 8 stops one that
        // would go on asking.
        for (int given = 0; !bound && given < 8; ++given) {
            auto const& message = bound.error().message;
            ASSERT_TRUE(message.starts_with(opening)) << message;
            // Cuts out the key between the first pair of backticks: the opening is 14 characters,
            // so in "invalid args `ip` for" the closing backtick is at 16 and two characters
            // remain.
            auto key = message.substr(opening.size(), message.find('`', opening.size()) - opening.size());
            // Being asked again for a key already given would mean that its string was not
            // accepted.
            ASSERT_FALSE(args.contains(key)) << message;
            std::string expected(opening);
            expected.append(key).append("` for command `").append(entry.name).append("`: command ").append(entry.name);
            EXPECT_EQ(message, expected.append(" missing required key ").append(key));
            // Any string will do, since binding checks the type and the command is never run.
            args[key] = "x";
            bound = entry.bind(entry.name, args);
        }
        EXPECT_TRUE(bound);
    }
}

// Window work on the event-loop thread, files, sockets and the credential file on the blocking pool.
TEST(CommandTable, WhereEachSubsystemsCommandsRun)
{
    using commands::RunsOn;
    // Looks each command up in the program's table instead of trusting the subsystem's list, so
    // one that was left out fails here too. The size it returns feeds the total below.
    auto expect_runs_on = [](std::span<commands::CommandEntry const> list, RunsOn runs_on) {
        for (auto const& listed : list) {
            SCOPED_TRACE(listed.name);
            auto const* entry = commands::find_command(program_commands(), listed.name);
            EXPECT_TRUE(entry && entry->runs_on == runs_on);
        }
        return list.size();
    };
    auto const listed = expect_runs_on(query::QUERY_COMMANDS, RunsOn::BlockingPool) + expect_runs_on(files::FILE_COMMANDS, RunsOn::BlockingPool)
        + expect_runs_on(accounts::CREDENTIAL_COMMANDS, RunsOn::BlockingPool) + expect_runs_on(signin::SIGNIN_COMMANDS, RunsOn::MainThread)
        + expect_runs_on(browser::BROWSER_COMMANDS, RunsOn::MainThread);
    // The five lists must add up to the whole table; a command belonging to none of them would
    // leave the sum short.
    EXPECT_EQ(listed, program_commands().size());
}

// False leaves the answer to the shell, so these sinks are never fulfilled and must not be waited
// for.
TEST(Dispatcher, UnknownNamesAreNotTaken)
{
    auto dispatcher = test_dispatcher();
    for (auto const* name : { "Query_server_a2s", "query_server_a2s ", "query_server", "" }) {
        SCOPED_TRACE(name);
        auto sink = std::make_shared<Recorded>();
        EXPECT_FALSE(dispatcher.dispatch_command(make_call(name, nlohmann::json::object(), sink)));
    }
}

TEST(Dispatcher, OnlyTheEmbeddedPageOfTheMainWindowMayCall)
{
    auto dispatcher = test_dispatcher();
    struct Case {
        char const* label;
        char const* url;
    };
    Case const refused[] = {
        { "forum", "vorn://app/index.html" },
        { "steam_login", "vorn://app/index.html" },
        { "main", "https://forum.vorn.example/" },
        { "main", "vorn://application/index.html" },
        { "main", "" },
    };
    for (auto const& c : refused) {
        SCOPED_TRACE(std::string(c.label) + " " + c.url);
        auto sink = std::make_shared<Recorded>();
        // The refusal is given inside dispatch_command itself, so the promise is already fulfilled
        // when the wait begins.
        auto result = call_and_wait(dispatcher, make_call("forum_reload", nlohmann::json::object(), sink, c.label, c.url), sink);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, "Command forum_reload not allowed by ACL");
    }
}

TEST(Dispatcher, ArgumentTexts)
{
    auto dispatcher = test_dispatcher();
    struct Case {
        char const* args;
        char const* expected;
    };
    // The number rows fix how values are written out: 1e21 and -2.5e-7 appear without an exponent,
    // and 18446744073709551616, one above the largest unsigned 64-bit integer, is read as floating
    // point. In the last row both values are wrong and ip, the first key, is the one named.
    Case const cases[] = {
        { R"({})", "invalid args `ip` for command `query_server_a2s`: command query_server_a2s missing required key ip" },
        { R"({"ip":"a"})", "invalid args `port` for command `query_server_a2s`: command query_server_a2s missing required key port" },
        { R"({"ip":null,"port":"1"})", "invalid args `ip` for command `query_server_a2s`: invalid type: null, expected a string" },
        { R"({"ip":"a","port":true})", "invalid args `port` for command `query_server_a2s`: invalid type: boolean `true`, expected a string" },
        { R"({"ip":"a","port":27015})", "invalid args `port` for command `query_server_a2s`: invalid type: integer `27015`, expected a string" },
        { R"({"ip":"a","port":-5})", "invalid args `port` for command `query_server_a2s`: invalid type: integer `-5`, expected a string" },
        { R"({"ip":"a","port":1.5})", "invalid args `port` for command `query_server_a2s`: invalid type: floating point `1.5`, expected a string" },
        { R"({"ip":"a","port":27015.0})", "invalid args `port` for command `query_server_a2s`: invalid type: floating point `27015.0`, expected a string" },
        { R"({"ip":"a","port":1e21})", "invalid args `port` for command `query_server_a2s`: invalid type: floating point `1000000000000000000000.0`, expected a string" },
        { R"({"ip":"a","port":-2.5e-7})", "invalid args `port` for command `query_server_a2s`: invalid type: floating point `-0.00000025`, expected a string" },
        { R"({"ip":"a","port":18446744073709551616})", "invalid args `port` for command `query_server_a2s`: invalid type: floating point `18446744073709551616.0`, expected a string" },
        { R"({"ip":[],"port":"1"})", "invalid args `ip` for command `query_server_a2s`: invalid type: sequence, expected a string" },
        { R"({"ip":{},"port":1})", "invalid args `ip` for command `query_server_a2s`: invalid type: map, expected a string" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.args);
        auto sink = std::make_shared<Recorded>();
        auto result = call_and_wait(dispatcher, make_call("query_server_a2s", nlohmann::json::parse(c.args), sink), sink);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, c.expected);
    }

    auto sink = std::make_shared<Recorded>();
    // A byte payload has no keys at all, so the first key asked for gets the blame.
    auto bytes = call_and_wait(dispatcher, make_call("query_server_a2s", std::vector<std::uint8_t> { 1, 2 }, sink), sink);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().message,
        "invalid args `ip` for command `query_server_a2s`: command query_server_a2s expected a value for key ip but the IPC call used a bytes payload");

    auto ok_sink = std::make_shared<Recorded>();
    // The port comes first and an unknown key is added; the answer still has ip first, because the
    // command's key list sets the order and extra keys are ignored.
    auto ok = call_and_wait(dispatcher,
        make_call("query_server_a2s", nlohmann::json::parse(R"({"port":"27015","ip":"h","extra":1})"), ok_sink), ok_sink);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, nlohmann::ordered_json::parse(R"(["h","27015"])"));
}

TEST(Dispatcher, CommandsWithoutArgumentsIgnoreWhatIsSent)
{
    auto dispatcher = test_dispatcher();
    // null and [1] are not even objects, which does not matter when no key is looked up.
    for (auto const* args : { R"({"a":1,"b":[true]})", "null", "[1]" }) {
        SCOPED_TRACE(args);
        auto sink = std::make_shared<Recorded>();
        auto result = call_and_wait(dispatcher, make_call("forum_reload", nlohmann::json::parse(args), sink), sink);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, 0);
    }
    // A byte payload is accepted as well, unlike for a command with keys.
    auto sink = std::make_shared<Recorded>();
    auto bytes = call_and_wait(dispatcher, make_call("forum_reload", std::vector<std::uint8_t> { 1 }, sink), sink);
    ASSERT_TRUE(bytes);
}

TEST(Dispatcher, TwoSlowCallsRunInParallel)
{
    // Counts two arrivals. If the calls ran one after the other, the first would never get past
    // the latch and the waits below would run out after five seconds.
    std::latch latch(2);
    // A command body is a plain function named in the table and cannot capture, so it reaches the
    // latch through this global.
    both_running = &latch;
    auto dispatcher = test_dispatcher();
    auto first = std::make_shared<Recorded>();
    auto second = std::make_shared<Recorded>();
    // Both calls go out before either is waited for; call_and_wait would block on the first.
    ASSERT_TRUE(dispatcher.dispatch_command(make_call("save_monitor_data", nlohmann::json { { "data", "1" } }, first)));
    ASSERT_TRUE(dispatcher.dispatch_command(make_call("save_monitor_data", nlohmann::json { { "data", "2" } }, second)));
    auto f1 = first->promise.get_future();
    auto f2 = second->promise.get_future();
    ASSERT_EQ(f1.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    ASSERT_EQ(f2.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(*f1.get(), "1");
    EXPECT_EQ(*f2.get(), "2");
    both_running = nullptr;
}

TEST(Dispatcher, ACommandThatThrowsStillAnswersWithItsFailureText)
{
    // Needed by the main_throws rows, which are posted to it; the worker and pool commands make no
    // use of it.
    auto app = std::make_shared<testing::FakeAppHandle>();
    auto dispatcher = test_dispatcher();
    struct Case {
        char const* name;
        char const* data;
        char const* expected;
    };
    // The same two throws on all three routes. The window rows differ in text because their entry
    // has its own failure texts: the bare "boom", and a fixed sentence for the int.
    Case const cases[] = {
        { "worker_throws", "std", "Test task failed: boom" },
        { "worker_throws", "int", "Test task failed: unknown error" },
        { "pool_throws", "std", "Test task failed: boom" },
        { "pool_throws", "int", "Test task failed: unknown error" },
        { "main_throws", "std", "boom" },
        { "main_throws", "int", "the window request failed" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.data);
        auto sink = std::make_shared<Recorded>();
        auto result = call_and_wait(
            dispatcher, make_call(c.name, nlohmann::json { { "data", c.data } }, sink, "main", "vorn://app/index.html", app), sink);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, c.expected);
    }
    // Zero shows that the has_window call in throw_on_main was made on the fake's event-loop
    // thread.
    EXPECT_EQ(app->calls_off_main(), 0);
}

// The spawner throws on the worker, inside run_task, before the command could start. The outer
// catch in the dispatcher's task must answer, with its own "command failed: " in place of the
// command's text.
TEST(Dispatcher, AFailedHopIsAnswered)
{
    auto dispatcher = test_dispatcher([](Task const&) { throw std::runtime_error("no thread could be started"); });
    auto sink = std::make_shared<Recorded>();
    auto result = call_and_wait(dispatcher, make_call("save_monitor_data", nlohmann::json { { "data", "1" } }, sink), sink);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "command failed: no thread could be started");
}

TEST(Dispatcher, WindowCommandsRunOnTheEventLoopThread)
{
    auto app = std::make_shared<testing::FakeAppHandle>();
    // The label must match the "forum" that forum_url asks for; the URL is what should come back.
    shell::WindowSettings forum;
    forum.label = "forum";
    forum.url = "https://forum.vorn.example/t/1";
    app->add_window(forum);
    auto dispatcher = test_dispatcher();

    auto sink = std::make_shared<Recorded>();
    auto url = call_and_wait(dispatcher, make_call("forum_get_url", nlohmann::json::object(), sink, "main", "vorn://app/index.html", app), sink);
    ASSERT_TRUE(url) << url.error().message;
    EXPECT_EQ(*url, "https://forum.vorn.example/t/1");
    EXPECT_EQ(app->calls_off_main(), 0);

    // With no application there is no loop to post to, so the answer comes straight from the
    // worker.
    auto without_app = std::make_shared<Recorded>();
    auto not_running = call_and_wait(dispatcher, make_call("forum_get_url", nlohmann::json::object(), without_app), without_app);
    ASSERT_FALSE(not_running);
    EXPECT_EQ(not_running.error().message, "the application is not running");
}

// The command never runs here; the answer comes from the destructor of the guard held by the
// posted work. Without that guard the wait would run its full five seconds.
TEST(Dispatcher, DoesNotHangWhenTheLoopDropsItsWork)
{
    auto app = std::make_shared<testing::FakeAppHandle>();
    // Set before the call, so the work is already dropped when the worker posts it.
    app->drop_posted_work();
    auto dispatcher = test_dispatcher();
    auto sink = std::make_shared<Recorded>();
    auto result = call_and_wait(dispatcher, make_call("forum_get_url", nlohmann::json::object(), sink, "main", "vorn://app/index.html", app), sink);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "the event loop ended before it answered");
}

}
}
