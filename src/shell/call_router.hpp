#pragma once

// Where a page call goes once the bridge has carried its text to the event-loop thread: the key
// check, the permission check of the shell's services, the event service, the service plug-ins
// and, for every other name, the program's command handler. No toolkit here; the backend hands
// in the text, who sent it and the answer channel.
//
//   CallRouter router(std::move(parts), events);
//   auto message = router.accept(text);
//   if (!message) { note_dropped_call(message.error()); return; }   // no answer at all
//   router.dispatch(std::move(*message), CallOrigin { label, page_url, app }, answer);

#include "shell/app_handle.hpp"
#include "shell/bridge_protocol.hpp"
#include "shell/dropped_calls.hpp"
#include "shell/page_call.hpp"
#include "shell/permission_checker.hpp"
#include "shell/service.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

// Delivers events to the bridged pages: every one of them, or only the window with the target label.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void emit_to(std::optional<std::string> const& target, std::string const& event, nlohmann::json const& payload) = 0;
};

struct RouterParts {
    std::string bridge_key;
    CommandHandler command_handler;
    std::vector<std::unique_ptr<ServicePlugin>> services;
    // None: every service call is refused.
    std::shared_ptr<PermissionChecker const> permissions;
};

// The window and page a call came from; the page's URL is the view's own, never the message's word.
struct CallOrigin {
    std::string window_label;
    std::string page_url;
    std::shared_ptr<AppHandle> app;
};

class CallRouter {
public:
    CallRouter(RouterParts parts, EventSink& events);

    // A call without the run's key, or no bridge message at all, is dropped and never answered.
    [[nodiscard]] tl::expected<BridgeMessage, DropReason> accept(std::string_view text) const;
    // Answers the call exactly once, now or later, also when a service or the handler throws.
    void dispatch(BridgeMessage message, CallOrigin origin, Answer const& answer) const;

    [[nodiscard]] std::vector<std::unique_ptr<ServicePlugin>> const& services() const { return m_parts.services; }

private:
    void route_service_call(std::string const& cmd, nlohmann::json args, CallOrigin const& origin, Answer const& answer) const;
    void handle_event_service(std::string const& command, nlohmann::json args, Answer const& answer) const;

    RouterParts m_parts;
    EventSink& m_events;
};

}
