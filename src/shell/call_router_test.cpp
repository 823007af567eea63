/*
 * Drives a real router with fake permissions, a fake http service and a recording event sink. The
 * fixture's call helper builds the JSON text, passes it through accept and dispatch, and returns
 * the answer as text that starts with "value" or "error". The fakes record what reached them, so a
 * test can check both what the page was told and that a refused call had no effect. Everything
 * answers before dispatch returns, which the helper relies on.
 */
#include "shell/call_router.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vorn::shell {
namespace {

constexpr char const* KEY = "the-run-key";

// Keeps the target as an optional, so an emission to all windows (nullopt) can be told from one to
// an empty label.
struct FakeEvents final : EventSink {
    struct Emitted {
        std::optional<std::string> target;
        std::string event;
        nlohmann::json payload;
    };
    void emit_to(std::optional<std::string> const& target, std::string const& event, nlohmann::json const& payload) override
    {
        emitted.push_back({ target, event, payload });
    }
    std::vector<Emitted> emitted;
};

// Grants every key to `main` showing the asset origin, with scope 1 for http.
struct FakePermissions final : PermissionChecker {
    std::optional<std::vector<int>> check(std::string_view key, std::string_view window_label, std::string_view page_url) const override
    {
        if (window_label != "main" || !page_url.starts_with("vorn://app/"))
            return std::nullopt;
        // Both lists grant the call; the 1 lets a test see that the scopes found by the check
        // arrive at the service.
        return key.starts_with("plugin:http|") ? std::vector<int> { 1 } : std::vector<int> {};
    }
};

// Writes into a vector owned by the fixture, because the service itself is moved into the router
// and the tests keep no pointer to it.
struct FakeService final : ServicePlugin {
    explicit FakeService(std::vector<ServiceCall>& seen)
        : calls(seen)
    {
    }
    std::string_view name() const override { return "http"; }
    Result<void> initialise(ServiceHost&) override { return {}; }
    void handle(ServiceCall call, Reply reply) override
    {
        // Thrown before the call is recorded or replied to, so the answer can come only from the
        // router's catch block.
        if (call.command == "throw")
            throw std::runtime_error("boom");
        calls.push_back(call);
        reply(nlohmann::json("served " + call.command));
    }
    std::vector<ServiceCall>& calls;
};

struct Fixture {
    Fixture()
    {
        RouterParts parts;
        parts.bridge_key = KEY;
        // Covers the three outcomes dispatch must handle: a throw, a name not taken (false) and a
        // call answered and taken (true).
        parts.command_handler = [this](PageCall const& call) {
            if (call.name == "throws")
                throw std::runtime_error("handler broke");
            if (call.name != "known")
                return false;
            commands.push_back(call.name + " from " + call.window_label + " at " + call.page_url);
            call.answer(nlohmann::ordered_json("ran"));
            return true;
        };
        parts.services.push_back(std::make_unique<FakeService>(service_calls));
        parts.permissions = std::make_shared<FakePermissions>();
        router = std::make_unique<CallRouter>(std::move(parts), events);
    }

    // The answer the call got, or "(none)".
    std::string call(std::string const& cmd, nlohmann::json args = nlohmann::json::object(), std::string label = "main",
        std::string page = "vorn://app/index.html")
    {
        // Goes through the text form, so each call also passes the parser and the key check, as
        // one from a page would.
        auto text = nlohmann::json { { "key", KEY }, { "cmd", cmd }, { "args", std::move(args) } }.dump();
        auto message = router->accept(text);
        EXPECT_TRUE(message) << text;
        std::string answered = "(none)";
        // Captures a local by reference, which holds only while answers come before this function
        // returns. A second answer would overwrite the first, not fail the test.
        Answer answer([&](CommandResult result) { answered = result ? "value " + result->dump() : "error " + result.error().message; });
        router->dispatch(std::move(*message), CallOrigin { std::move(label), std::move(page), nullptr }, answer);
        return answered;
    }

    // Members are destroyed in reverse order, so the router goes first, before the events and the
    // service_calls that it and its fake service refer to.
    FakeEvents events;
    std::vector<ServiceCall> service_calls;
    std::vector<std::string> commands;
    std::unique_ptr<CallRouter> router;
};

TEST(CallRouter, DropsTextsWithoutTheKeyOrNotFromTheBridge)
{
    Fixture f;
    struct Case {
        char const* text;
        DropReason reason;
    };
    // An empty key is present but wrong, hence WrongKey; a message with no key field at all is no
    // bridge message.
    Case const cases[] = {
        { R"({"key":"other-key","cmd":"known","args":{}})", DropReason::WrongKey },
        { R"({"key":"","cmd":"known"})", DropReason::WrongKey },
        { R"({"cmd":"known"})", DropReason::NotABridgeMessage },
        { "not json", DropReason::NotABridgeMessage },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        auto accepted = f.router->accept(c.text);
        ASSERT_FALSE(accepted);
        EXPECT_EQ(accepted.error(), c.reason);
    }
    EXPECT_TRUE(f.commands.empty());
}

TEST(CallRouter, ArgumentsNestedPastTheLimitAreNoBridgeMessageWhateverTheKey)
{
    Fixture f;
    // 200,000 arrays inside one another, properly closed, so the text is refused for its depth and
    // not for broken syntax.
    auto const args = R"("cmd":"known","args":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
    // The right key, a wrong key and no key must all give the same reason: the depth is judged
    // before the key is compared.
    for (std::string text : { R"({"key":"the-run-key",)", R"({"key":"other-key",)", "{" }) {
        SCOPED_TRACE(text);
        text += args;
        auto accepted = f.router->accept(text);
        ASSERT_FALSE(accepted);
        EXPECT_EQ(accepted.error(), DropReason::NotABridgeMessage);
    }
    EXPECT_TRUE(f.commands.empty());
}

TEST(CallRouter, CommandsGoToTheHandlerWithTheirOrigin)
{
    Fixture f;
    // "known" is no service key, so it skips the permission check and reaches the handler even
    // from a window and page that FakePermissions would refuse.
    EXPECT_EQ(f.call("known", {}, "forum", "https://forum.example/"), "value \"ran\"");
    EXPECT_EQ(f.commands, (std::vector<std::string> { "known from forum at https://forum.example/" }));
    // The name is passed on with its case unchanged; the fixture's handler knows only the
    // lower-case one.
    EXPECT_EQ(f.call("Known"), "error Command Known not found");
    EXPECT_EQ(f.call("throws"), "error Command throws failed: handler broke");
}

TEST(CallRouter, ServiceCallsPassThePermissionCheckFirst)
{
    Fixture f;
    EXPECT_EQ(f.call("plugin:http|fetch", { { "url", "https://a.example/" } }), "value \"served fetch\"");
    ASSERT_EQ(f.service_calls.size(), 1u);
    EXPECT_EQ(f.service_calls[0].scopes, (std::vector<int> { 1 }));
    EXPECT_EQ(f.service_calls[0].args["url"], "https://a.example/");
    EXPECT_EQ(f.service_calls[0].window_label, "main");

    // First the window and page are both wrong, then only the page: the label "main" alone does
    // not earn the grant.
    EXPECT_EQ(f.call("plugin:http|fetch", {}, "forum", "https://forum.example/"), "error Command plugin:http|fetch not allowed by ACL");
    EXPECT_EQ(f.call("plugin:http|fetch", {}, "main", "https://elsewhere.example/"), "error Command plugin:http|fetch not allowed by ACL");
    // The event service is built into the router but stands behind the same check.
    EXPECT_EQ(f.call("plugin:event|emit", { { "event", "x" } }, "steam_login", "https://login.example/"),
        "error Command plugin:event|emit not allowed by ACL");
    // The count is still 1 from the granted fetch, so neither refused fetch reached the service.
    EXPECT_EQ(f.service_calls.size(), 1u);
    EXPECT_TRUE(f.events.emitted.empty());

    // FakePermissions grants this key, but no service is named "tray", so the refusal is "not
    // supported" and not "not allowed".
    EXPECT_EQ(f.call("plugin:tray|new"), "error Command plugin:tray|new is not supported on this platform");
    EXPECT_EQ(f.call("plugin:http|throw"), "error Command plugin:http|throw failed: boom");
}

TEST(CallRouter, WithoutAPermissionTableNoServiceRuns)
{
    // The permissions pointer stays null. The command is listen, which would answer null if the
    // check let it through, so the refusal must come from the missing table.
    RouterParts parts;
    parts.bridge_key = KEY;
    FakeEvents events;
    CallRouter router(std::move(parts), events);
    auto message = router.accept(R"({"key":"the-run-key","cmd":"plugin:event|listen","args":{}})");
    ASSERT_TRUE(message);
    std::string answered;
    router.dispatch(std::move(*message), CallOrigin { "main", "vorn://app/index.html", nullptr },
        Answer([&](CommandResult result) { answered = result ? "value" : result.error().message; }));
    EXPECT_EQ(answered, "Command plugin:event|listen not allowed by ACL");
}

TEST(CallRouter, TheEventServiceDeliversToAllOrToOneWindow)
{
    Fixture f;
    EXPECT_EQ(f.call("plugin:event|listen", { { "event", "login-token-ready" } }), "value null");
    EXPECT_EQ(f.call("plugin:event|unlisten"), "value null");
    EXPECT_EQ(f.call("plugin:event|emit", { { "event", "a" }, { "payload", { { "n", 1 } } } }), "value null");
    // Sent without a payload, which must arrive as JSON null.
    EXPECT_EQ(f.call("plugin:event|emit_to", { { "event", "b" }, { "target", "forum" } }), "value null");
    ASSERT_EQ(f.events.emitted.size(), 2u);
    EXPECT_EQ(f.events.emitted[0].target, std::nullopt);
    EXPECT_EQ(f.events.emitted[0].event, "a");
    EXPECT_EQ(f.events.emitted[0].payload, (nlohmann::json { { "n", 1 } }));
    EXPECT_EQ(f.events.emitted[1].target, std::optional<std::string>("forum"));
    EXPECT_EQ(f.events.emitted[1].payload, nullptr);

    // A missing name, an empty one and a number in its place are refused alike.
    for (auto const& args : { nlohmann::json::object(), nlohmann::json { { "event", "" } }, nlohmann::json { { "event", 7 } } }) {
        SCOPED_TRACE(args.dump());
        EXPECT_EQ(f.call("plugin:event|emit", args), "error event name missing");
    }
    EXPECT_EQ(f.call("plugin:event|once"), "error Command plugin:event|once is not supported on this platform");
    // Still the two emissions from above: the refused emits and the unknown command sent nothing.
    EXPECT_EQ(f.events.emitted.size(), 2u);
}

}
}
