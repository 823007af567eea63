#pragma once

// Which shell service commands a page may call: a key ("plugin:<group>|<command>") maps to grants;
// a call passes when one grant names the calling window and the page is served from the asset
// origin. The program's table is data (program_permission_table.cpp).
//
//   const auto& table = program_permission_table();
//   auto scopes = table.check("plugin:http|fetch", "main", "vorn://app/index.html");
//   // scopes == {HTTP_FETCH_SCOPE_ID}; from "forum", or a remote page: none

#include "assets/asset_origin.hpp"
#include "common/app_origin.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::permissions {

enum class PageKind {
    // Pages served from the asset origin.
    Local,
    Remote,
};

struct Grant {
    // Glob patterns matched against the calling window's label.
    std::vector<std::string> windows;
    // Glob patterns of web-view labels; the program's grants name none.
    std::vector<std::string> webviews;
    PageKind pages { PageKind::Local };
    std::optional<int> scope;
};

class CommandPermissionTable {
public:
    void add(std::string key, Grant grant);

    [[nodiscard]] std::size_t key_count() const { return m_grants.size(); }
    [[nodiscard]] std::size_t grant_count() const;
    // The grants of the key; empty when it has none.
    [[nodiscard]] std::span<const Grant> grants_of(std::string_view key) const;
    [[nodiscard]] std::vector<std::string> keys() const;

    // The scopes of the grants that admit the call (empty when none carries one); none when no
    // grant admits it.
    [[nodiscard]] std::optional<std::vector<int>> check(std::string_view key, std::string_view window_label, std::string_view page_url,
        std::string_view asset_origin = assets::APP_ASSET_ORIGIN) const;

private:
    std::map<std::string, std::vector<Grant>, std::less<>> m_grants;
};

// The program's table: 117 keys with 122 grants, for the windows main and forum, local pages only.
[[nodiscard]] CommandPermissionTable const& program_permission_table();

}
