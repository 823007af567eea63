#pragma once

// How many cookies the store keeps, and which go first when a server sets more.
//
//   auto evicted = cookies_over_bound(cookies_oldest_first);   // evicted[i]: drop cookies[i]

#include "cookie_line.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace vorn::services::http {

struct CookieBound {
    // RFC 6265 asks for at least 50 per domain and 3,000 in all; these are the figures of common
    // browsers, so what a site keeps there it keeps here, while no server can grow the jar (which
    // every exchange that sets a cookie lists and writes) without end.
    std::size_t per_domain { 180 };
    std::size_t total { 3000 };
};

// The oldest of each domain over its share go first, then the oldest of all until the total fits,
// the order RFC 6265 gives for eviction.
[[nodiscard]] std::vector<bool> cookies_over_bound(std::span<CookieLine const> oldest_first, CookieBound bound = {});

}
