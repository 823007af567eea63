/*
 * Passes GLib's null-terminated list of locale names, in its order of preference, to the shared
 * language tag conversion.
 */
#include "shell/webkitgtk/preferred_languages.hpp"

#include "shell/locale_tags.hpp"

#include <glib.h>

namespace vorn::shell::gtk {

std::vector<std::string> preferred_languages_from_locale()
{
    std::vector<std::string> names;
    for (auto const* const* name = g_get_language_names(); *name; ++name)
        names.emplace_back(*name);
    return locale_names_to_language_tags(names);
}

}
