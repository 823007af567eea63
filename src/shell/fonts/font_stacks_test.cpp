#include "shell/fonts/font_stacks.hpp"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace vorn::shell::fonts {
namespace {

class TableCatalogue final : public FontCatalogue {
public:
    TableCatalogue(std::set<std::string> installed, std::map<std::string, std::vector<std::string>> bound)
        : installed_(std::move(installed))
        , bound_(std::move(bound))
    {
    }
    std::vector<std::string> bound_names(std::string const& family) const override
    {
        std::vector<std::string> names { family };
        if (auto found = bound_.find(family); found != bound_.end())
            names.insert(names.end(), found->second.begin(), found->second.end());
        return names;
    }
    bool installed(std::string const& name) const override { return installed_.contains(name); }

private:
    std::set<std::string> installed_;
    std::map<std::string, std::vector<std::string>> bound_;
};

std::vector<std::string> const SANS { "-apple-system", "BlinkMacSystemFont", "Segoe UI", "PingFang SC", "Hiragino Sans GB",
    "Microsoft YaHei", "Helvetica Neue", "Helvetica", "Arial", "sans-serif" };

struct Case {
    char const* name;
    std::set<std::string> installed;
    std::map<std::string, std::vector<std::string>> bound;
    std::vector<std::string> kept;
};

TEST(ResolvableFamilies, KeepsWhatSomeInstalledFontCanAnswerFor)
{
    Case const cases[] {
        { "none of the named fonts", { "DejaVu Sans" }, {}, { "sans-serif" } },
        { "an installed one, in its place", { "DejaVu Sans", "Segoe UI" }, {}, { "Segoe UI", "sans-serif" } },
        { "a metric alias of an installed font", { "Liberation Sans" }, { { "Helvetica", { "Liberation Sans" } } },
            { "Helvetica", "Arial", "sans-serif" } },
        { "an alias to a font that is not there", { "DejaVu Sans" }, { { "Helvetica", { "Nimbus Sans" } } }, { "sans-serif" } },
        { "the engine's own pairing of Arial and Helvetica", { "Arial" }, {}, { "Helvetica", "Arial", "sans-serif" } },
    };
    for (auto const& c : cases)
        EXPECT_EQ(resolvable_families(SANS, TableCatalogue(c.installed, c.bound)), c.kept) << c.name;
}

TEST(ResolvableFamilies, KeepsGenericAndEngineFamiliesUnasked)
{
    TableCatalogue none({}, {});
    std::vector<std::string> const families { "system-ui", "No Such Font", "-webkit-body", "ui-monospace", "monospace", "serif" };
    EXPECT_EQ(resolvable_families(families, none),
        (std::vector<std::string> { "system-ui", "-webkit-body", "ui-monospace", "monospace", "serif" }));
}

TEST(RootFontStyleSheet, SetsEachNarrowedStackAtTheRoot)
{
    TableCatalogue fonts({ "DejaVu Sans", R"(Odd "Name\)" }, {});
    std::vector<FontStack> const stacks {
        { "--font-sans", SANS },
        { "--font-mono", { R"(Odd "Name\)", "Menlo", "monospace" } },
        // Loses nothing: the page's own value stands.
        { "--font-serif", { "serif" } },
        // Would lose everything: left as the page has it.
        { "--font-odd", { "Menlo" } },
    };
    EXPECT_EQ(root_font_style_sheet(stacks, fonts),
        R"(:root{--font-sans:sans-serif !important;--font-mono:"Odd \"Name\\",monospace !important;})");
    EXPECT_EQ(root_font_style_sheet({ { "--font-serif", { "serif" } } }, fonts), "");
}

}
}
