/*
 * Keeps grants under exact command keys and decides whether a call may pass. check sorts the page
 * into local or remote once, then walks the grants found by grants_of; one that fits both the page
 * kind and the window label admits the call, and the scopes of all fitting grants are gathered.
 */
#include "permissions/command_permission_table.hpp"

#include "permissions/glob.hpp"

#include <algorithm>

namespace vorn::permissions {

void CommandPermissionTable::add(std::string key, Grant grant)
{
    m_grants[std::move(key)].push_back(std::move(grant));
}

std::size_t CommandPermissionTable::grant_count() const
{
    std::size_t count = 0;
    for (auto const& [key, grants] : m_grants)
        count += grants.size();
    return count;
}

// The span views the stored vector, so adding to the same key may invalidate it.
std::span<const Grant> CommandPermissionTable::grants_of(std::string_view key) const
{
    auto found = m_grants.find(key);
    if (found == m_grants.end())
        return {};
    return found->second;
}

std::vector<std::string> CommandPermissionTable::keys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_grants.size());
    for (auto const& [key, grants] : m_grants)
        keys.push_back(key);
    return keys;
}

std::optional<std::vector<int>> CommandPermissionTable::check(
    std::string_view key, std::string_view window_label, std::string_view page_url, std::string_view asset_origin) const
{
    auto page = vorn::is_on_origin(page_url, asset_origin) ? PageKind::Local : PageKind::Remote;
    bool admitted = false;
    std::vector<int> scopes;
    for (auto const& grant : grants_of(key)) {
        if (grant.pages != page)
            continue;
        bool window = std::any_of(grant.windows.begin(), grant.windows.end(), [&](auto const& pattern) { return glob_match(pattern, window_label); });
        if (!window)
            continue;
        // Noted apart from the scopes, because a grant without a scope admits the call too and
        // leaves the list empty.
        admitted = true;
        if (grant.scope && std::find(scopes.begin(), scopes.end(), *grant.scope) == scopes.end())
            scopes.push_back(*grant.scope);
    }
    if (!admitted)
        return std::nullopt;
    return scopes;
}

}
