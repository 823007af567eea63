#include "shell/navigation_policy.hpp"

#include "common/app_origin.hpp"
#include "common/url/url.hpp"

#include <array>

namespace vorn::shell {

namespace {

bool is_external_scheme(std::string_view url)
{
    constexpr std::array<std::string_view, 6> schemes { "http://", "https://", "mailto:", "tel:", "steam://", "steamchina://" };
    for (auto scheme : schemes) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme)
            return true;
    }
    return false;
}

// The host is compared whole once parsed: "http://127.0.0.1@example.invalid/" names another host.
bool is_loopback_page(std::string_view url)
{
    auto parsed = url::parse_url(url);
    return parsed && parsed->scheme == "http" && (parsed->host == "127.0.0.1" || parsed->host == "localhost");
}

}

NavigationDecision decide_main_navigation(std::string_view url, AutomationMode automation)
{
    if (is_on_origin(url) || url == "about:blank")
        return NavigationDecision::Allow;
    // Test drivers load other pages into the main window on purpose.
    if (automation == AutomationMode::On && is_loopback_page(url))
        return NavigationDecision::Allow;
    return is_external_scheme(url) ? NavigationDecision::OpenExternally : NavigationDecision::Block;
}

NavigationDecision decide_main_new_window(std::string_view url)
{
    return is_external_scheme(url) ? NavigationDecision::OpenExternally : NavigationDecision::Block;
}

}
