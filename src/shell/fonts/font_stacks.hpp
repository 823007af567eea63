#pragma once

// A page's font stacks narrowed to the families this system can resolve. WebKitGTK looks every
// family of a stack up again for each size and weight the page draws, through fontconfig, a few
// milliseconds each: a stack that names fonts of other systems first costs the first frame about
// half a second. What a narrowed stack draws is what the whole stack draws: a family is dropped
// only when no installed font can ever answer for it.
//
//   auto sheet = root_font_style_sheet(stacks, FontconfigCatalogue::load());
//   // ":root{--font-sans:sans-serif !important;}", or "" when nothing is dropped

#include "shell/window_settings.hpp"

#include <string>
#include <vector>

namespace vorn::shell::fonts {

// What the system's font configuration says of family names.
class FontCatalogue {
public:
    virtual ~FontCatalogue() = default;
    // The names the configuration binds to `family` strongly or as the same, `family` itself first.
    [[nodiscard]] virtual std::vector<std::string> bound_names(std::string const& family) const = 0;
    // Whether some installed font carries `name` among its family names.
    [[nodiscard]] virtual bool installed(std::string const& name) const = 0;
};

// The families of `families` (in their order) that may resolve; generic families always stay.
[[nodiscard]] std::vector<std::string> resolvable_families(std::vector<std::string> const& families, FontCatalogue const& fonts);

// One author style sheet setting each stack's property at the document's root to its narrowed
// list; a stack that loses nothing, or would lose everything, is left out. "" when none is left.
[[nodiscard]] std::string root_font_style_sheet(std::vector<FontStack> const& stacks, FontCatalogue const& fonts);

}
