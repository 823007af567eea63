#include "app/dispatcher.hpp"

#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <set>

namespace vorn::app {
namespace {

struct Recorded {
    std::promise<shell::CommandResult> promise;
};

shell::PageCall make_call(std::string name, shell::CallArguments args, std::shared_ptr<Recorded> const& sink,
    std::string label = "main", std::string url = "vorn://app/index.html")
{
    return shell::PageCall { std::move(name), std::move(args), std::move(label), std::move(url), nullptr,
        shell::Answer([sink](shell::CommandResult result) { sink->promise.set_value(std::move(result)); }) };
}

// Runs tasks on their own threads, like the runtime's workers.
Dispatcher::Spawner thread_spawner()
{
    return [](Task task) { std::thread(std::move(task)).detach(); };
}

shell::CommandResult call_and_wait(Dispatcher const& dispatcher, shell::PageCall call, std::shared_ptr<Recorded> const& sink)
{
    EXPECT_TRUE(dispatcher.dispatch(std::move(call)));
    auto future = sink->promise.get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return future.get();
}

TEST(CommandTable, AllTwentyNamesAreFoundExactly)
{
    std::set<std::string_view> names;
    for (auto const& spec : all_commands()) {
        auto found = find_command(spec.name);
        ASSERT_TRUE(found) << spec.name;
        EXPECT_EQ(found->id, spec.id);
        names.insert(spec.name);
    }
    EXPECT_EQ(names.size(), 20U);
    for (auto const* name : { "Query_server_a2s", "query_server_a2s ", "query_server", "", "forum_get_urlx", "QUERY_SERVER_A2S" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(find_command(name));
    }
}

TEST(Dispatcher, UnknownNamesAreNotTaken)
{
    Dispatcher dispatcher(CommandBodies {}, thread_spawner());
    for (auto const* name : { "Query_server_a2s", "query_server_a2s ", "query_server", "" }) {
        SCOPED_TRACE(name);
        auto sink = std::make_shared<Recorded>();
        EXPECT_FALSE(dispatcher.dispatch(make_call(name, nlohmann::json::object(), sink)));
        EXPECT_EQ(not_found_text(name), std::string("Command ") + name + " not found");
    }
}

TEST(Dispatcher, OnlyTheEmbeddedPageOfTheMainWindowMayCall)
{
    Dispatcher dispatcher(CommandBodies {}, thread_spawner());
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
        auto result = call_and_wait(dispatcher, make_call("forum_reload", nlohmann::json::object(), sink, c.label, c.url), sink);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, "Command forum_reload not allowed by ACL");
    }
}

TEST(Dispatcher, ArgumentTexts)
{
    CommandBodies bodies;
    bodies.set(CommandId::QueryServerA2s, [](std::vector<std::string> const& args, shell::PageCall const& call) {
        call.answer(nlohmann::json(args));
    });
    Dispatcher dispatcher(std::move(bodies), thread_spawner());
    struct Case {
        char const* args;
        char const* expected;
    };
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
    auto bytes = call_and_wait(dispatcher, make_call("query_server_a2s", std::vector<std::uint8_t> { 1, 2 }, sink), sink);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().message,
        "invalid args `ip` for command `query_server_a2s`: command query_server_a2s expected a value for key ip but the IPC call used a bytes payload");

    auto ok_sink = std::make_shared<Recorded>();
    auto ok = call_and_wait(dispatcher,
        make_call("query_server_a2s", nlohmann::json::parse(R"({"port":"27015","ip":"h","extra":1})"), ok_sink), ok_sink);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, nlohmann::ordered_json::parse(R"(["h","27015"])"));
}

TEST(Dispatcher, CommandsWithoutArgumentsIgnoreWhatIsSent)
{
    CommandBodies bodies;
    bodies.set(CommandId::ForumReload, [](std::vector<std::string> const& args, shell::PageCall const& call) {
        call.answer(nlohmann::json(args.size()));
    });
    Dispatcher dispatcher(std::move(bodies), thread_spawner());
    for (auto const* args : { R"({"a":1,"b":[true]})", "null", "[1]" }) {
        SCOPED_TRACE(args);
        auto sink = std::make_shared<Recorded>();
        auto result = call_and_wait(dispatcher, make_call("forum_reload", nlohmann::json::parse(args), sink), sink);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, 0);
    }
}

TEST(Dispatcher, UnbuiltCommandsSayNotImplementedYet)
{
    Dispatcher dispatcher(CommandBodies {}, thread_spawner());
    auto sink = std::make_shared<Recorded>();
    auto result = call_and_wait(dispatcher, make_call("load_monitor_data", nlohmann::json::object(), sink), sink);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "Command load_monitor_data is not implemented yet");
}

TEST(Dispatcher, TwoSlowCallsRunInParallel)
{
    auto both_running = std::make_shared<std::latch>(2);
    CommandBodies bodies;
    bodies.set(CommandId::SaveMonitorData, [both_running](std::vector<std::string> args, shell::PageCall const& call) {
        both_running->arrive_and_wait(); // deadlocks unless the other call runs at the same time
        call.answer(nlohmann::json(args.front()));
    });
    Dispatcher dispatcher(std::move(bodies), thread_spawner());
    auto first = std::make_shared<Recorded>();
    auto second = std::make_shared<Recorded>();
    ASSERT_TRUE(dispatcher.dispatch(make_call("save_monitor_data", nlohmann::json { { "data", "1" } }, first)));
    ASSERT_TRUE(dispatcher.dispatch(make_call("save_monitor_data", nlohmann::json { { "data", "2" } }, second)));
    auto f1 = first->promise.get_future();
    auto f2 = second->promise.get_future();
    ASSERT_EQ(f1.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    ASSERT_EQ(f2.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(*f1.get(), "1");
    EXPECT_EQ(*f2.get(), "2");
}

TEST(Dispatcher, ABodyThatThrowsStillAnswers)
{
    CommandBodies bodies;
    bodies.set(CommandId::ForumGetUrl, [](std::vector<std::string> const&, shell::PageCall const&) { throw std::runtime_error("boom"); });
    Dispatcher dispatcher(std::move(bodies), thread_spawner());
    auto sink = std::make_shared<Recorded>();
    auto result = call_and_wait(dispatcher, make_call("forum_get_url", nlohmann::json::object(), sink), sink);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "command failed: boom");
}

}
}
