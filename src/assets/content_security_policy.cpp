#include "assets/content_security_policy.hpp"

#include <vector>

namespace vorn::assets {

namespace {

constexpr std::string_view k_whitespace = " \t\r\n\f";

std::string_view trim(std::string_view text)
{
    auto first = text.find_first_not_of(k_whitespace);
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(k_whitespace);
    return text.substr(first, last - first + 1);
}

bool names_directive(std::string_view directive, std::string_view name)
{
    if (directive.size() < name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = directive[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i])
            return false;
    }
    return directive.size() == name.size() || k_whitespace.find(directive[name.size()]) != std::string_view::npos;
}

}

std::string page_security_policy(std::string_view configured, std::span<const std::string_view> script_sources)
{
    std::string extra;
    for (auto source : script_sources) {
        extra += ' ';
        extra += source;
    }

    std::vector<std::string> directives;
    bool has_script_src = false;
    std::size_t start = 0;
    while (start <= configured.size()) {
        auto end = configured.find(';', start);
        if (end == std::string_view::npos)
            end = configured.size();
        auto directive = trim(configured.substr(start, end - start));
        if (!directive.empty()) {
            std::string text(directive);
            if (!has_script_src && names_directive(directive, "script-src")) {
                has_script_src = true;
                text += extra;
            }
            directives.push_back(std::move(text));
        }
        start = end + 1;
    }
    if (!has_script_src)
        directives.push_back("script-src 'self'" + extra);

    std::string policy;
    for (const auto& directive : directives) {
        if (!policy.empty())
            policy += "; ";
        policy += directive;
    }
    return policy;
}

}
