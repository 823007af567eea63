#include "notification_service.hpp"

#include "desktop_notification.hpp"

#include <algorithm>
#include <cctype>
#include <exception>

namespace vorn::services::notification {

namespace {

// The page's constructor sends through the service; the permission reads "default" until the
// service has said whether it is granted, and then only a request can change it.
constexpr char const* NOTIFICATION_SCRIPT = R"js((function () {
  'use strict';
  var ipc = window.__VORN_IPC__;
  if (!ipc) return;
  var permission = 'default';
  var requested = false;
  function call(command, args) {
    return ipc.invoke('plugin:notification|' + command, args || {});
  }
  function fire(target, type) {
    var event = new Event(type);
    var handler = target['on' + type];
    if (typeof handler === 'function') handler.call(target, event);
    target.dispatchEvent(event);
  }
  class Notification extends EventTarget {
    constructor(title, options) {
      super();
      if (arguments.length === 0) throw new TypeError("Failed to construct 'Notification': 1 argument required, but only 0 present.");
      options = options || {};
      this.title = String(title);
      this.body = options.body === undefined ? '' : String(options.body);
      this.icon = options.icon === undefined ? '' : String(options.icon);
      this.tag = options.tag === undefined ? '' : String(options.tag);
      this.data = options.data === undefined ? null : options.data;
      this.onclick = null;
      this.onshow = null;
      this.onerror = null;
      this.onclose = null;
      var self = this;
      var sent = { title: this.title, body: options.body === undefined ? null : this.body, icon: options.icon === undefined ? null : this.icon };
      call('notify', sent).then(
        function () { fire(self, 'show'); },
        function (error) { console.error('[notification]', error); fire(self, 'error'); });
    }
    close() {}
    static get permission() {
      return permission;
    }
    static requestPermission(callback) {
      return call('request_permission').then(function (answer) {
        requested = true;
        permission = answer === 'granted' || answer === 'denied' ? answer : 'default';
        if (typeof callback === 'function') callback(permission);
        return permission;
      });
    }
  }
  Object.defineProperty(window, 'Notification', { value: Notification, writable: true, configurable: true });
  call('is_permission_granted').then(
    function (granted) { if (!requested) permission = granted === true ? 'granted' : 'denied'; },
    function () { if (!requested) permission = 'denied'; });
})();
)js";

// Only icon-theme names reach the daemon: a path or address from the page would have it read a
// file or fetch something on the page's word.
std::string theme_icon_name(std::string const& icon)
{
    bool plain = !icon.empty() && icon.size() <= 128 && std::all_of(icon.begin(), icon.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
    return plain && icon.front() != '.' ? icon : std::string {};
}

}

Result<void> NotificationService::initialise(shell::ServiceHost& host)
{
    m_host = &host;
    return {};
}

std::string NotificationService::page_script() const
{
    return NOTIFICATION_SCRIPT;
}

void NotificationService::handle(shell::ServiceCall call, shell::Reply reply)
{
    if (call.command == "is_permission_granted")
        return reply(nlohmann::json(m_granted.load()));
    if (call.command == "request_permission") {
        m_granted = true;
        return reply(nlohmann::json("granted"));
    }
    if (call.command == "notify")
        return notify(call.args, std::move(reply));
    reply(make_error(ErrorCode::Unsupported, "Command plugin:notification|" + call.command + " is not supported on this platform"));
}

void NotificationService::notify(const nlohmann::json& args, shell::Reply reply)
{
    auto text = [&](char const* key) {
        auto found = args.is_object() ? args.find(key) : args.end();
        return found != args.end() && found->is_string() ? found->get<std::string>() : std::string {};
    };
    if (!args.is_object() || !args.contains("title") || !args["title"].is_string())
        return reply(make_error(ErrorCode::InvalidArgument, "missing title"));
    DesktopNotification notification { text("title"), text("body"), theme_icon_name(text("icon")) };
    m_host->spawn_blocking([notification = std::move(notification), reply = std::move(reply)] {
        Result<void> shown;
        try {
            shown = show_desktop_notification(notification);
        } catch (std::exception const& error) {
            shown = make_error(ErrorCode::Failed, std::string("notification failed: ") + error.what());
        }
        reply(shown.transform([] { return nlohmann::json(nullptr); }));
    });
}

}
