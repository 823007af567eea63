/*
 * Builds the per-user data folder from an absolute XDG_DATA_HOME, or else from HOME, reading both
 * through the lookup the caller passes. The webview folder is derived from that same result, so
 * the two share one root and one failure.
 */
#include "common/app_dirs.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace vorn {

EnvLookup process_environment()
{
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise.
        char const* value = std::getenv(std::string(name).c_str());
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
}

namespace {

std::optional<std::filesystem::path> home_folder(EnvLookup const& env)
{
    // An empty HOME counts as unset; joined as it is, it would give a relative folder.
    if (auto home = env("HOME"); home && !home->empty())
        return std::filesystem::path(*home);
    return std::nullopt;
}

}

Result<std::filesystem::path> resolve_app_data_dir(std::string_view identifier, EnvLookup const& env)
{
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto data = env("XDG_DATA_HOME"); data && !data->empty() && std::filesystem::path(*data).is_absolute())
        return std::filesystem::path(*data) / identifier;
    if (auto home = home_folder(env))
        return *home / ".local" / "share" / identifier;
    return make_error(ErrorCode::NotFound, "unknown path");
}

Result<std::filesystem::path> resolve_webview_data_dir(std::string_view identifier, EnvLookup const& env)
{
    return resolve_app_data_dir(identifier, env).transform([](std::filesystem::path const& dir) { return dir / "webview"; });
}

}
