#pragma once

// The font catalogue as fontconfig has it: the current configuration's aliases and installed fonts.

#include "shell/fonts/font_stacks.hpp"

#include <set>
#include <string>
#include <vector>

using FcConfig = struct _FcConfig;

namespace vorn::shell::fonts {

class FontconfigCatalogue final : public FontCatalogue {
public:
    // `config` null: the current configuration, loaded on first use.
    [[nodiscard]] static FontconfigCatalogue load(FcConfig* config = nullptr);

    [[nodiscard]] std::vector<std::string> bound_names(std::string const& family) const override;
    [[nodiscard]] bool installed(std::string const& name) const override;

private:
    FontconfigCatalogue(FcConfig* config, std::set<std::string> families);

    FcConfig* config_;
    // Installed family names, folded as fontconfig compares them.
    std::set<std::string> families_;
};

}
