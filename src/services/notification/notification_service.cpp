/*
 * Answers the page's notification commands and turns a notify call into a desktop notification.
 * Permission commands are answered directly from an atomic flag, while notify checks its arguments
 * first and then leaves the bus call to a blocking job that sends the reply. initialise has to run
 * before notify, because it stores the host that spawns the job.
 */
#include "notification_service.hpp"

#include "desktop_notification.hpp"
#include "services_page_sources.hpp"
#include "shell/call_refusals.hpp"

#include <algorithm>
#include <cctype>
#include <exception>

namespace vorn::services::notification {

namespace {

// Only icon-theme names reach the daemon: a path or address from the page would have it read a
// file or fetch something on the page's word.
std::string theme_icon_name(std::string const& icon)
{
    // The cast matters because isalnum is undefined for negative char values. "dialog-information"
    // passes, while "/favicon.ico" fails on its slash and becomes an empty name.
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
    return std::string(NOTIFICATION_PAGE_SCRIPT);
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
    reply(shell::command_not_supported("plugin:notification|" + call.command));
}

void NotificationService::notify(nlohmann::json const& args, shell::Reply reply)
{
    // Reads an optional string: an absent key or a value of another type gives an empty string
    // instead of a JSON exception.
    auto text = [&](char const* key) {
        auto found = args.is_object() ? args.find(key) : args.end();
        return found != args.end() && found->is_string() ? found->get<std::string>() : std::string {};
    };
    if (!args.is_object() || !args.contains("title") || !args["title"].is_string())
        return reply(make_error(ErrorCode::InvalidArgument, "missing title"));
    DesktopNotification notification { text("title"), text("body"), theme_icon_name(text("icon")) };
    // The job owns the notification and the reply, since args is a reference that may not outlive
    // this call.
    m_host->spawn_blocking([notification = std::move(notification), reply = std::move(reply)] {
        Result<void> shown;
        // Turns an exception into an error result, so the reply below is still sent.
        try {
            shown = show_desktop_notification(notification);
        } catch (std::exception const& error) {
            shown = make_error(ErrorCode::Failed, std::string("notification failed: ") + error.what());
        }
        reply(shown.transform([] { return nlohmann::json(nullptr); }));
    });
}

}
