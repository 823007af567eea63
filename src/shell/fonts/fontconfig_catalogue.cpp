#include "shell/fonts/fontconfig_catalogue.hpp"

#include <cctype>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace vorn::shell::fonts {

namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

// Family names compare as fontconfig compares them: without case and blanks.
std::string folded(std::string_view name)
{
    std::string out;
    for (char c : name) {
        if (c != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}

FontconfigCatalogue::FontconfigCatalogue(FcConfig* config, std::set<std::string> families)
    : config_(config)
    , families_(std::move(families))
{
}

FontconfigCatalogue FontconfigCatalogue::load(FcConfig* config)
{
    std::set<std::string> families;
    PatternPtr any(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetFree> wanted(FcObjectSetBuild(FC_FAMILY, nullptr));
    std::unique_ptr<FcFontSet, FontSetFree> fonts(any && wanted ? FcFontList(config, any.get(), wanted.get()) : nullptr);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        for (int id = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, id, &name) == FcResultMatch; ++id)
            families.insert(folded(reinterpret_cast<char const*>(name)));
    }
    return FontconfigCatalogue(config, std::move(families));
}

std::vector<std::string> FontconfigCatalogue::bound_names(std::string const& family) const
{
    std::vector<std::string> names { family };
    PatternPtr pattern(FcPatternCreate());
    if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<FcChar8 const*>(family.c_str())))
        return names;
    // As the engine asks: the configuration's substitutions, then its defaults.
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcPatternIter iter;
    if (!FcPatternFindIter(pattern.get(), &iter, FC_FAMILY))
        return names;
    for (int id = 0, count = FcPatternIterValueCount(pattern.get(), &iter); id < count; ++id) {
        FcValue value;
        FcValueBinding binding {};
        if (FcPatternIterGetValue(pattern.get(), &iter, id, &value, &binding) != FcResultMatch || value.type != FcTypeString)
            continue;
        // A weak binding is a fallback the engine refuses for a named family.
        if (binding == FcValueBindingWeak)
            continue;
        std::string name(reinterpret_cast<char const*>(value.u.s));
        if (name != family)
            names.push_back(std::move(name));
    }
    return names;
}

bool FontconfigCatalogue::installed(std::string const& name) const { return families_.contains(folded(name)); }

}
