#include "shell/fonts/fontconfig_catalogue.hpp"

#include <cctype>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace vorn::shell::fonts {
namespace {

struct ConfigFree {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// One installed font's family and folder, from the system's configuration.
struct SystemFont {
    std::string family;
    std::string folder;
};

std::optional<SystemFont> some_system_font()
{
    FcPattern* any = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, any, wanted);
    std::optional<SystemFont> found;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch
            && FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            found = SystemFont { reinterpret_cast<char const*>(family),
                std::filesystem::path(reinterpret_cast<char const*>(file)).parent_path().string() };
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(any);
    return found;
}

class FontconfigCatalogueTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto font = some_system_font();
        if (!font)
            GTEST_SKIP() << "no font installed";
        family_ = font->family;
        cache_ = std::filesystem::temp_directory_path() / ("vorn-fc-" + std::to_string(::getpid()));
        // Its one folder of fonts, and each kind of binding an alias can have.
        auto xml = "<?xml version=\"1.0\"?><fontconfig><dir>" + font->folder + "</dir><cachedir>" + cache_.string() + "</cachedir>"
            + "<alias binding=\"same\"><family>Vorn Same</family><prefer><family>" + family_ + "</family></prefer></alias>"
            + "<alias><family>Vorn Weak</family><prefer><family>" + family_ + "</family></prefer></alias>"
            + "<match target=\"pattern\"><test name=\"family\"><string>Vorn Strong</string></test>"
            + "<edit name=\"family\" mode=\"append\" binding=\"strong\"><string>" + family_ + "</string></edit></match>"
            + "<alias binding=\"same\"><family>Vorn Missing</family><prefer><family>No Such Family</family></prefer></alias>"
            + "</fontconfig>";
        config_.reset(FcConfigCreate());
        ASSERT_TRUE(FcConfigParseAndLoadFromMemory(config_.get(), reinterpret_cast<FcChar8 const*>(xml.c_str()), FcTrue));
        ASSERT_TRUE(FcConfigBuildFonts(config_.get()));
    }
    void TearDown() override { std::filesystem::remove_all(cache_); }

    std::string family_;
    std::filesystem::path cache_;
    std::unique_ptr<FcConfig, ConfigFree> config_;
};

TEST_F(FontconfigCatalogueTest, KeepsFamiliesBoundStronglyToAnInstalledFont)
{
    auto fonts = FontconfigCatalogue::load(config_.get());
    std::vector<std::string> const families { "No Such Family", family_, "Vorn Same", "Vorn Weak", "Vorn Strong", "Vorn Missing",
        "sans-serif" };
    EXPECT_EQ(resolvable_families(families, fonts), (std::vector<std::string> { family_, "Vorn Same", "Vorn Strong", "sans-serif" }));
}

TEST_F(FontconfigCatalogueTest, ComparesFamilyNamesAsFontconfigDoes)
{
    auto fonts = FontconfigCatalogue::load(config_.get());
    std::string loud;
    for (char c : family_)
        loud += c == ' ' ? std::string("  ") : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    EXPECT_TRUE(fonts.installed(family_));
    EXPECT_TRUE(fonts.installed(loud)) << loud;
    EXPECT_FALSE(fonts.installed("No Such Family"));
}

}
}
