/*
 * Decides where a page's call goes and makes sure its outcome reaches the answer channel. A text
 * first passes accept, which parses it and compares the key; dispatch then splits by name. Names
 * that parse as service keys go through the permission check to the event service or the plug-in
 * of that group, the others to the command handler. Calls leave the router's own members
 * unchanged.
 */
#include "shell/call_router.hpp"

#include "shell/call_refusals.hpp"

namespace vorn::shell {

CallRouter::CallRouter(RouterParts parts, EventSink& events)
    : m_parts(std::move(parts))
    , m_events(events)
{
}

tl::expected<BridgeMessage, DropReason> CallRouter::accept(std::string_view text) const
{
    // The key is read from the parsed message, so a text that does not parse counts as
    // NotABridgeMessage whatever key it carries.
    auto message = parse_bridge_message(text);
    if (!message)
        return tl::unexpected(DropReason::NotABridgeMessage);
    if (!bridge_key_matches(m_parts.bridge_key, message->key))
        return tl::unexpected(DropReason::WrongKey);
    return std::move(*message);
}

void CallRouter::dispatch(BridgeMessage message, CallOrigin origin, Answer const& answer) const
{
    // Copied because message.cmd is moved into the PageCall below, while the refusal and the catch
    // blocks still need the name.
    auto name = message.cmd;
    try {
        if (parse_service_key(message.cmd)) {
            auto* args = std::get_if<nlohmann::json>(&message.args);
            // Arguments held as anything but JSON reach the service as an empty object.
            route_service_call(message.cmd, args ? std::move(*args) : nlohmann::json::object(), origin, answer);
            return;
        }
        PageCall call { std::move(message.cmd), std::move(message.args), std::move(origin.window_label), std::move(origin.page_url),
            std::move(origin.app), answer };
        // False from the handler means it did not take the call, so it must not have answered it
        // either.
        if (!m_parts.command_handler || !m_parts.command_handler(std::move(call)))
            answer(command_not_found(name));
    } catch (std::exception const& e) {
        // A service or handler that throws still settles the call; an answer already given stands.
        answer(make_error("Command " + name + " failed: " + e.what()));
    } catch (...) {
        answer(make_error("Command " + name + " failed"));
    }
}

void CallRouter::route_service_call(std::string const& cmd, nlohmann::json args, CallOrigin const& origin, Answer const& answer) const
{
    // dispatch has already parsed this key successfully, so it is dereferenced below without a
    // test.
    auto key = parse_service_key(cmd);
    // An empty scope list still grants the call; only nullopt refuses it. The check precedes the
    // group lookup, so an ungranted call gets the same refusal whether or not its service exists.
    auto allowed = m_parts.permissions ? m_parts.permissions->check(cmd, origin.window_label, origin.page_url) : std::nullopt;
    if (!allowed) {
        answer(command_not_allowed(cmd));
        return;
    }
    if (key->group == "event") {
        handle_event_service(key->command, std::move(args), answer);
        return;
    }
    for (auto const& service : m_parts.services) {
        if (service->name() == key->group) {
            // The reply holds its own copy of the answer, since a service may reply after this
            // function has returned.
            service->handle(ServiceCall { key->command, std::move(args), origin.window_label, origin.page_url, std::move(*allowed) },
                [answer](Result<nlohmann::json> result) { answer(std::move(result)); });
            return;
        }
    }
    answer(command_not_supported(cmd));
}

void CallRouter::handle_event_service(std::string const& command, nlohmann::json args, Answer const& answer) const
{
    // Listeners live in the page; the shell delivers every event to every bridged page.
    if (command == "listen" || command == "unlisten") {
        answer(nlohmann::json(nullptr));
        return;
    }
    if (command == "emit" || command == "emit_to") {
        // Arguments that are no object, a missing name and a non-string name all become the empty
        // string, so one test refuses them all.
        auto found = args.is_object() ? args.find("event") : args.end();
        auto event = found != args.end() && found->is_string() ? found->get<std::string>() : std::string();
        if (event.empty()) {
            answer(make_error(ErrorCode::InvalidArgument, "event name missing"));
            return;
        }
        auto payload = args.find("payload");
        auto value = payload != args.end() ? std::move(*payload) : nlohmann::json(nullptr);
        if (command == "emit") {
            m_events.emit_to(std::nullopt, event, value);
        } else {
            auto target = args.find("target");
            // A missing or non-string target becomes an empty label, not the nullopt with which
            // emit addresses all windows.
            m_events.emit_to(target != args.end() && target->is_string() ? target->get<std::string>() : std::string(), event, value);
        }
        answer(nlohmann::json(nullptr));
        return;
    }
    answer(command_not_supported("plugin:event|" + command));
}

}
