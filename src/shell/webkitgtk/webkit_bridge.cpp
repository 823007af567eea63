/*
 * Receives the messages a page sends over the bridge and settles each accepted one with a reply.
 * The trampoline finds the shell behind the signal's data; on_script_message drops what does not
 * parse or has the wrong key, then sends a service command through the permission check to its
 * service and any other command to the builder's handler. Answers may come later and from another
 * thread, so they go back to the page through post_to_main. Dropped calls are counted in bursts
 * and logged together.
 */
#include "shell/webkitgtk/webkit_internal.hpp"

#include "shell/bridge_protocol.hpp"

namespace vorn::shell::gtk {

// The ViewBinding in data holds the shell weakly, so a message that comes after the shell has gone
// is returned to WebKit as not handled.
gboolean script_message_trampoline(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data)
{
    auto* binding = static_cast<ViewBinding*>(data);
    auto shell = binding->shell.lock();
    if (!shell)
        return FALSE;
    try {
        return shell->on_script_message(binding->label, binding->view, value, reply) ? TRUE : FALSE;
    } catch (...) {
        // Nothing may unwind into GLib; the call itself has been answered by on_script_message.
        log_error("[Bridge] a page call failed while it was handed on");
        return TRUE;
    }
}

bool WebKitShell::on_script_message(std::string const& label, WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply)
{
    // A dropped call's reply is let go unanswered: WebKit then hands the relay an undefined, which
    // it passes on to nobody, so the call never settles and nothing is held for it here.
    if (!jsc_value_is_string(value)) {
        note_dropped_call(DropReason::NotABridgeMessage);
        return true;
    }
    UniqueGChar text(jsc_value_to_string(value));
    auto message = parse_bridge_message(text ? text.get() : "");
    if (!message) {
        note_dropped_call(DropReason::NotABridgeMessage);
        return true;
    }
    // Checked before the command is looked at, so a message with the wrong key reaches neither a
    // service nor the command handler.
    if (!bridge_key_matches(m_builder.bridge_key(), message->key)) {
        note_dropped_call(DropReason::WrongKey);
        return true;
    }

    // The view's own URI tells which page called; nothing in the message is trusted for that.
    char const* uri = webkit_web_view_get_uri(view);
    std::string page_url = uri ? uri : "";
    // The answer may be given after this signal has returned, so the context and the reply each
    // get a reference of their own, which the delivery below releases.
    auto* context = static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(value)));
    auto* held = webkit_script_message_reply_ref(reply);
    // Weak, so that a service slow to answer does not keep the shell alive.
    std::weak_ptr<WebKitShell> weak = weak_from_this();
    Answer answer([weak, context, held](CommandResult const& result) {
        auto envelope = reply_envelope(result);
        // Only the envelope text is made on the answering thread; the JavaScript value and the
        // reply are touched on the main thread alone.
        auto deliver = [context, held, envelope = std::move(envelope)] {
            auto* reply_value = jsc_value_new_string(context, envelope.c_str());
            webkit_script_message_reply_return_value(held, reply_value);
            g_object_unref(reply_value);
            webkit_script_message_reply_unref(held);
            g_object_unref(context);
        };
        if (auto shell = weak.lock())
            shell->post_to_main(std::move(deliver));
    });

    // Copied first: the command is moved into the PageCall below, and the error texts still need
    // its name.
    auto name = message->cmd;
    try {
        if (parse_service_key(message->cmd)) {
            // A service is given a JSON value in every case: arguments of another kind become an
            // empty object. The command handler gets them as they came.
            auto* args = std::get_if<nlohmann::json>(&message->args);
            route_service_call(message->cmd, args ? *args : nlohmann::json::object(), label, page_url, answer);
            return true;
        }
        PageCall call { std::move(message->cmd), std::move(message->args), label, page_url, shared_from_this(), answer };
        if (!m_builder.command_handler()(std::move(call)))
            answer(make_error(ErrorCode::NotFound, "Command " + name + " not found"));
    } catch (std::exception const& e) {
        // A service or handler that throws still settles the call; an answer already given stands.
        answer(make_error("Command " + name + " failed: " + e.what()));
    } catch (...) {
        answer(make_error("Command " + name + " failed"));
    }
    return true;
}

void WebKitShell::note_dropped_call(DropReason reason)
{
    if (!m_dropped.note(reason))
        return;
    // The first drop of a burst opens a second in which the others are only counted.
    constexpr guint BURST_MS = 1000;
    // The timer owns its weak pointer, and GLib deletes that with the source, whether the timer
    // fired or the destructor removed it.
    m_dropped_report = g_timeout_add_full(G_PRIORITY_DEFAULT, BURST_MS,
        [](gpointer data) -> gboolean {
            if (auto shell = static_cast<std::weak_ptr<WebKitShell>*>(data)->lock()) {
                // Cleared before reporting: the source ends with this callback, and the destructor
                // must not remove one that has already gone.
                shell->m_dropped_report = 0;
                shell->report_dropped_calls();
            }
            return G_SOURCE_REMOVE;
        },
        new std::weak_ptr<WebKitShell>(weak_from_this()), [](gpointer data) { delete static_cast<std::weak_ptr<WebKitShell>*>(data); });
}

void WebKitShell::report_dropped_calls()
{
    for (auto const& line : m_dropped.take_lines())
        log_error(line);
}

void WebKitShell::route_service_call(
    std::string const& cmd, nlohmann::json args, std::string const& label, std::string const& page_url, Answer const& answer)
{
    // Used below without a test, as on_script_message calls this only for a command that parses.
    auto key = parse_service_key(cmd);
    std::vector<int> scopes;
    // Without configured permissions every service command is refused, the event commands
    // included.
    if (m_config.permissions) {
        auto allowed = m_config.permissions->check(cmd, label, page_url);
        if (!allowed) {
            answer(tl::unexpected(allowed.error()));
            return;
        }
        scopes = std::move(*allowed);
    } else {
        answer(make_error(ErrorCode::NotAllowed, "Command " + cmd + " not allowed by ACL"));
        return;
    }
    if (key->group == "event") {
        handle_event_service(key->command, args, answer);
        return;
    }
    for (auto& service : m_services) {
        if (service->name() == key->group) {
            service->handle(ServiceCall { key->command, std::move(args), label, page_url, std::move(scopes) },
                [answer](Result<nlohmann::json> result) { answer(std::move(result)); });
            return;
        }
    }
    answer(make_error(ErrorCode::Unsupported, "Command " + cmd + " is not supported on this platform"));
}

void WebKitShell::handle_event_service(std::string const& command, nlohmann::json const& args, Answer const& answer)
{
    // Listeners live in the page; the shell delivers every event to every bridged page.
    if (command == "listen" || command == "unlisten") {
        answer(nlohmann::json(nullptr));
        return;
    }
    if (command == "emit" || command == "emit_to") {
        // Arguments that are not an object leave the event name empty and return below, so the
        // later lookups by key run on an object only.
        auto found = args.is_object() ? args.find("event") : args.end();
        auto event = found != args.end() && found->is_string() ? found->get<std::string>() : std::string();
        if (event.empty()) {
            answer(make_error(ErrorCode::InvalidArgument, "event name missing"));
            return;
        }
        auto payload = args.find("payload");
        auto value = payload != args.end() ? *payload : nlohmann::json(nullptr);
        if (command == "emit") {
            emit(event, value);
        } else {
            auto target = args.find("target");
            emit_to(target != args.end() && target->is_string() ? target->get<std::string>() : std::string(), event, value);
        }
        // Tells the page that the event was handed to the views, not that a listener has run.
        answer(nlohmann::json(nullptr));
        return;
    }
    answer(make_error(ErrorCode::Unsupported, "Command plugin:event|" + command + " is not supported on this platform"));
}

}
