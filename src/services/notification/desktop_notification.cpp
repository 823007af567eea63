/*
 * Shows one desktop notification through libnotify. Initialisation, building and the bus call all
 * run under one process-wide mutex, so concurrent callers wait for each other.
 */
#include "desktop_notification.hpp"

#include "common/glib_ptr.hpp"

#include <libnotify/notify.h>
#include <mutex>

namespace vorn::services::notification {

namespace {

// libnotify keeps one bus proxy it creates on first use without a lock.
std::mutex& libnotify_mutex()
{
    static std::mutex mutex;
    return mutex;
}

constexpr char const* APPLICATION_NAME = "Vorn Server Browser";

}

Result<void> show_desktop_notification(DesktopNotification const& notification)
{
    std::lock_guard guard(libnotify_mutex());
    // Checked under the lock, so two threads cannot both find libnotify uninitialised and
    // initialise it twice.
    if (!notify_is_initted() && !notify_init(APPLICATION_NAME))
        return make_error(ErrorCode::Failed, "notifications are not available");
    GObjectPtr<NotifyNotification> shown(notify_notification_new(
        notification.title.c_str(), notification.body.empty() ? nullptr : notification.body.c_str(), notification.icon.empty() ? nullptr : notification.icon.c_str()));
    if (!shown)
        return make_error(ErrorCode::Failed, "notifications are not available");
    GError* raw = nullptr;
    if (notify_notification_show(shown.get(), &raw))
        return {};
    // Takes ownership after the call has filled raw, so the GError is freed once its message has
    // been copied into the result.
    UniqueGError error(raw);
    return make_error(ErrorCode::Unsupported, std::string("notification failed: ") + (error ? error->message : "no notification service"));
}

}
