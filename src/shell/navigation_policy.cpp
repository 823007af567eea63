#include "shell/navigation_policy.hpp"

#include "common/app_origin.hpp"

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

}

NavigationDecision decide_main_navigation(std::string_view url, AutomationMode automation)
{
    if (is_on_origin(url) || url == "about:blank")
        return NavigationDecision::Allow;
    // Test drivers load other pages into the main window on purpose.
    if (automation == AutomationMode::On && (url.starts_with("http://127.0.0.1") || url.starts_with("http://localhost")))
        return NavigationDecision::Allow;
    return is_external_scheme(url) ? NavigationDecision::OpenExternally : NavigationDecision::Block;
}

NavigationDecision decide_main_new_window(std::string_view url)
{
    return is_external_scheme(url) ? NavigationDecision::OpenExternally : NavigationDecision::Block;
}

}
