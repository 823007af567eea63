#include "shell/fonts/font_stacks.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace vorn::shell::fonts {

namespace {

// CSS's generic families and the engine's own names: the engine maps them itself.
bool is_generic(std::string_view family)
{
    constexpr std::array<std::string_view, 15> generic { "serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui",
        "ui-serif", "ui-sans-serif", "ui-monospace", "ui-rounded", "math", "emoji", "fangsong", "sans", "mono" };
    return std::find(generic.begin(), generic.end(), family) != generic.end() || family.starts_with("-webkit-");
}

// The engine tries each of these pairs for the other when the first is missing.
std::string_view alternate_family(std::string_view family)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> pairs { {
        { "Arial", "Helvetica" },
        { "Courier", "Courier New" },
        { "Times", "Times New Roman" },
    } };
    for (auto const& [a, b] : pairs) {
        if (family == a)
            return b;
        if (family == b)
            return a;
    }
    return {};
}

bool may_resolve(std::string const& family, FontCatalogue const& fonts)
{
    auto bound_installed = [&](std::string const& name) {
        auto names = fonts.bound_names(name);
        return std::any_of(names.begin(), names.end(), [&](std::string const& bound) { return fonts.installed(bound); });
    };
    if (is_generic(family) || bound_installed(family))
        return true;
    auto alternate = alternate_family(family);
    return !alternate.empty() && bound_installed(std::string(alternate));
}

// A family as a CSS string, or as the keyword it is.
std::string css_family(std::string const& family)
{
    if (is_generic(family))
        return family;
    std::string quoted = "\"";
    for (char c : family) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c == '\n' || c == '\r') {
            quoted += "\\a ";
            continue;
        }
        quoted += c;
    }
    return quoted + '"';
}

}

std::vector<std::string> resolvable_families(std::vector<std::string> const& families, FontCatalogue const& fonts)
{
    std::vector<std::string> kept;
    for (auto const& family : families) {
        if (may_resolve(family, fonts))
            kept.push_back(family);
    }
    return kept;
}

std::string root_font_style_sheet(std::vector<FontStack> const& stacks, FontCatalogue const& fonts)
{
    std::string declarations;
    for (auto const& stack : stacks) {
        auto kept = resolvable_families(stack.families, fonts);
        if (kept.empty() || kept.size() == stack.families.size())
            continue;
        std::string list;
        for (auto const& family : kept)
            list += (list.empty() ? "" : ",") + css_family(family);
        // Above the page's own value of the property, whichever of its sheets sets it.
        declarations += stack.property + ":" + list + " !important;";
    }
    return declarations.empty() ? "" : ":root{" + declarations + "}";
}

}
