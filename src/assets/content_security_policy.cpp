/*
 * Edits a Content-Security-Policy as text: it is split at semicolons into trimmed directives, the
 * matching ones get sources appended, and the list is joined again. One entry point adds script
 * sources for a page, the other adds origins with ports of their own. Directives that are not
 * extended keep their order and their inner text.
 */
#include "assets/content_security_policy.hpp"

#include "common/url/url.hpp"

#include <algorithm>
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

// Directive names ignore ASCII case, and only the directive is folded, so name has to be given in
// lower case.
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
    // The name must end here or be followed by whitespace; otherwise "script-src-elem 'self'"
    // would pass for "script-src".
    return directive.size() == name.size() || k_whitespace.find(directive[name.size()]) != std::string_view::npos;
}

// The policy's non-empty directives, trimmed.
std::vector<std::string> directives_of(std::string_view policy)
{
    std::vector<std::string> directives;
    std::size_t start = 0;
    // Start may equal the size after a final semicolon, which yields one empty piece that is
    // dropped. Without another semicolon, end becomes the size and start moves past it, ending the
    // loop.
    while (start <= policy.size()) {
        auto end = policy.find(';', start);
        if (end == std::string_view::npos)
            end = policy.size();
        auto directive = trim(policy.substr(start, end - start));
        if (!directive.empty())
            directives.emplace_back(directive);
        start = end + 1;
    }
    return directives;
}

std::string joined(std::vector<std::string> const& directives)
{
    std::string policy;
    for (auto const& directive : directives) {
        if (!policy.empty())
            policy += "; ";
        policy += directive;
    }
    return policy;
}

}

std::string page_security_policy(std::string_view configured, std::span<const std::string_view> script_sources)
{
    std::string extra;
    for (auto source : script_sources) {
        extra += ' ';
        extra += source;
    }

    auto directives = directives_of(configured);
    bool has_script_src = false;
    for (auto& directive : directives) {
        if (names_directive(directive, "script-src")) {
            directive += extra;
            has_script_src = true;
            // Browsers ignore repeats of a directive, so extending the first is what counts.
            break;
        }
    }
    // A script-src replaces the default-src fallback for scripts, so 'self' has to be named again
    // here.
    if (!has_script_src)
        directives.push_back("script-src 'self'" + extra);
    return joined(directives);
}

std::string policy_admitting_origins(std::string_view configured, std::span<const std::string_view> addresses)
{
    std::string extra;
    std::vector<std::string> origins;
    for (auto address : addresses) {
        auto parsed = url::parse_url(address);
        // Skips what does not parse, other schemes, and addresses without a port of their own.
        if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https") || !parsed->host || !parsed->port)
            continue;
        auto origin = parsed->scheme + "://" + *parsed->host + ":" + std::to_string(*parsed->port);
        // Compared after parsing, so two spellings of one origin count as duplicates.
        if (std::ranges::find(origins, origin) != origins.end())
            continue;
        extra += " " + origin;
        origins.push_back(std::move(origin));
    }
    // Returned untouched, because splitting and joining would normalise its spacing and drop empty
    // directives.
    if (extra.empty())
        return std::string(configured);
    auto directives = directives_of(configured);
    for (auto& directive : directives) {
        // Both directives are extended where present, but neither is created: a policy without
        // them comes back with no origin added.
        if (names_directive(directive, "img-src") || names_directive(directive, "connect-src"))
            directive += extra;
    }
    return joined(directives);
}

}
