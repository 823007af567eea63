#include "opener_service.hpp"

#include "common/launch/launch_uri.hpp"
#include "permissions/shell_open_rule.hpp"

#include <exception>

namespace vorn::services::opener {

namespace {

// A link with one of these prefixes and target="_blank" goes to the system's handler; the
// page's own handlers come first, so a click they have taken care of is left alone.
constexpr char const* LINK_SCRIPT = R"js((function () {
  'use strict';
  var PREFIXES = ['http://', 'https://', 'mailto:', 'tel:'];
  document.addEventListener('click', function (event) {
    if (event.defaultPrevented || !window.__VORN_IPC__) return;
    var start = event.target;
    if (start && start.nodeType !== 1) start = start.parentElement;
    var link = start && start.closest ? start.closest('a') : null;
    if (!link || link.target !== '_blank' || typeof link.href !== 'string') return;
    var href = link.href;
    var routed = PREFIXES.some(function (prefix) { return href.indexOf(prefix) === 0; });
    if (!routed) return;
    event.preventDefault();
    window.__VORN_IPC__.invoke('plugin:opener|open_url', { url: href }).catch(function (error) {
      console.error('[opener]', error);
    });
  });
})();
)js";

}

Result<void> OpenerService::initialise(shell::ServiceHost& host)
{
    m_host = &host;
    return {};
}

std::string OpenerService::page_script() const
{
    return LINK_SCRIPT;
}

void OpenerService::handle(shell::ServiceCall call, shell::Reply reply)
{
    if (call.command != "open_url")
        return reply(make_error(ErrorCode::Unsupported, "Command plugin:opener|" + call.command + " is not supported on this platform"));
    auto const& args = call.args;
    if (!args.is_object() || !args.contains("url") || !args["url"].is_string())
        return reply(make_error(ErrorCode::InvalidArgument, "missing url"));
    // Which program runs is the desktop's choice alone, never the page's.
    if (auto with = args.find("with"); with != args.end() && !with->is_null())
        return reply(make_error(ErrorCode::NotAllowed, "opening with a chosen program is not supported"));
    auto url = args["url"].get<std::string>();
    if (auto allowed = permissions::check_shell_open(url); !allowed)
        return reply(tl::unexpected(allowed.error()));
    m_host->spawn_blocking([url = std::move(url), reply = std::move(reply)] {
        Result<void> launched;
        try {
            launched = launch_default_for_uri(url);
        } catch (std::exception const& error) {
            launched = make_error(ErrorCode::Failed, std::string("failed to open: ") + error.what());
        }
        reply(launched.transform([] { return nlohmann::json(nullptr); }));
    });
}

}
