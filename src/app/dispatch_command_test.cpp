/*
 * Drives the program's real dispatcher with hand-made page calls and compares the answers word for
 * word. A call carries a Sink whose promise the answer fulfils from whichever thread it comes, and
 * wait_for blocks on that promise. The calls are chosen to end before real work starts: they fail
 * on the name, the caller, an argument or the port text, so no server, file or window is needed.
 */
#include "app/program_commands.hpp"
#include "shell/bridge_protocol.hpp"

#include <future>
#include <gtest/gtest.h>

namespace vorn::app {
namespace {

struct Sink {
    std::promise<shell::CommandResult> promise;
};

// The defaults describe a caller that is let in, the main window on the program's own page. The
// null is the application handle, which none of these calls gets far enough to need.
shell::PageCall make_call(std::string name, nlohmann::json args, std::shared_ptr<Sink> const& sink, std::string label = "main",
    std::string url = "vorn://app/index.html")
{
    return shell::PageCall { std::move(name), std::move(args), std::move(label), std::move(url), nullptr,
        shell::Answer([sink](shell::CommandResult result) { sink->promise.set_value(std::move(result)); }) };
}

// A promise gives out its future once, so wait once for each sink.
shell::CommandResult wait_for(std::shared_ptr<Sink> const& sink)
{
    auto future = sink->promise.get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return future.get();
}

// The handler the shell is given, with the program's own command bodies behind it.
TEST(DispatchCommand, TheProgramsHandlerSelectsChecksAndAnswers)
{
    auto const dispatcher = make_program_dispatcher();
    auto unknown = std::make_shared<Sink>();
    // A capital letter and a trailing space are enough to miss. Neither call is answered, so both
    // can share one sink.
    EXPECT_FALSE(dispatcher.dispatch_command(make_call("Query_server_a2s", nlohmann::json::object(), unknown)));
    EXPECT_FALSE(dispatcher.dispatch_command(make_call("forum_reload ", nlohmann::json::object(), unknown)));

    auto refused = std::make_shared<Sink>();
    // The arguments are good, so the label "forum" alone causes the refusal. It still returns
    // true, because the call has been answered.
    ASSERT_TRUE(dispatcher.dispatch_command(make_call("query_server_a2s", { { "ip", "a" }, { "port", "1" } }, refused, "forum")));
    auto acl = wait_for(refused);
    ASSERT_FALSE(acl);
    EXPECT_EQ(acl.error().message, "Command query_server_a2s not allowed by ACL");

    struct Case {
        char const* name;
        char const* args;
        char const* expected;
    };
    // Each row spoils one key and leaves those before it valid, so the text must name exactly that
    // key. Binding fails before a command body runs, so nothing is written or opened.
    Case const cases[] = {
        { "query_server_a2s", R"({"ip":"127.0.0.1","port":27015})",
            "invalid args `port` for command `query_server_a2s`: invalid type: integer `27015`, expected a string" },
        { "open_forum_with_login", R"({"uid":"1"})",
            "invalid args `auth` for command `open_forum_with_login`: command open_forum_with_login missing required key auth" },
        { "open_url_in_browser_window", R"({"windowLabel":"w","url":"http://127.0.0.1:9/","title":false})",
            "invalid args `title` for command `open_url_in_browser_window`: invalid type: boolean `false`, expected a string" },
        { "write_text_file", R"({"path":"/tmp/x"})",
            "invalid args `contents` for command `write_text_file`: command write_text_file missing required key contents" },
        { "save_monitor_data", R"({"data":null})",
            "invalid args `data` for command `save_monitor_data`: invalid type: null, expected a string" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto sink = std::make_shared<Sink>();
        ASSERT_TRUE(dispatcher.dispatch_command(make_call(c.name, nlohmann::json::parse(c.args), sink)));
        auto result = wait_for(sink);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, c.expected);
    }
}

// The record reaches the page as the bridge writes it: keys in declaration order, and the caller's
// invalid UTF-8 as U+FFFD, exactly as when the record went through a JSON text of its own first.
TEST(DispatchCommand, TheQueryAnswerReachesThePageAsTheBridgeWritesIt)
{
    auto const dispatcher = make_program_dispatcher();
    auto sink = std::make_shared<Sink>();
    // A port that is no number fails before any name is looked up.
    ASSERT_TRUE(dispatcher.dispatch_command(
        make_call("query_server_a2s", { { "ip", std::string("bad\xC0\xAFhost\x01") }, { "port", std::string("a\xFF") } }, sink)));
    EXPECT_EQ(shell::reply_envelope(wait_for(sink)),
        R"({"ok":true,"value":{"success":false,"error":"Failed to connect: invalid port value",)"
        "\"ip\":\"bad\xEF\xBF\xBD\xEF\xBF\xBDhost\\u0001\",\"port\":\"a\xEF\xBF\xBD\","
        R"("name":"","map_name":"","game":"","players":0,"max_players":0,"bots":0,"real_players":0,"server_type":"",)"
        R"("environment":"","password":false,"vac":false,"version":""}})");
}

}
}
