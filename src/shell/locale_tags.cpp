#include "shell/locale_tags.hpp"

#include <algorithm>

namespace vorn::shell {

std::vector<std::string> locale_names_to_language_tags(std::vector<std::string> const& names)
{
    std::vector<std::string> tags;
    for (auto name : names) {
        if (auto cut = name.find_first_of(".@"); cut != std::string::npos)
            name.resize(cut);
        if (name.empty() || name == "C" || name == "POSIX")
            continue;
        std::replace(name.begin(), name.end(), '_', '-');
        if (std::find(tags.begin(), tags.end(), name) == tags.end())
            tags.push_back(name);
    }
    return tags;
}

}
