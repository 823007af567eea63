#pragma once

// What a page of the program's own origin keeps in its local storage, read before any page has
// loaded (the engine's store is one SQLite file per origin in its local-storage folder), so that
// a window can open in the look its page will have.
//
//   auto stored = stored_page_item(context, "vorn://app", "vorn-theme-settings");   // optional text

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <webkit2/webkit2.h>

namespace vorn::shell::gtk {

// Larger values (a page's picture, say) are not read: the window waits for the answer.
inline constexpr std::size_t STORED_PAGE_ITEM_LIMIT = 64 * 1024;

// The text stored under `key` at `origin` ("scheme://host[:port]"); none when the origin has no
// store yet, the item is missing or takes more than `limit` bytes there, or the store cannot be read.
[[nodiscard]] std::optional<std::string> stored_page_item(
    WebKitWebContext* context, std::string_view origin, std::string_view key, std::size_t limit = STORED_PAGE_ITEM_LIMIT);

}
