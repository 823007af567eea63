// Prints a service's page script, for the page-script tests that run it in a DOM.
//   vorn_services_page_script opener|notification

#include "services/notification/notification_service.hpp"
#include "services/opener/opener_service.hpp"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    std::string_view which = argc > 1 ? argv[1] : "";
    vorn::services::opener::OpenerService opener;
    vorn::services::notification::NotificationService notification;
    if (which == "opener")
        std::fputs(opener.page_script().c_str(), stdout);
    else if (which == "notification")
        std::fputs(notification.page_script().c_str(), stdout);
    else
        return 2;
    return 0;
}
