/*
 * Decides which cookies to drop and returns one flag for each input position, changing nothing
 * itself. Domains are compared without regard to ASCII case, by a hash and an equality that fold
 * letters alike. Both passes rely on the input being sorted oldest first.
 */
#include "cookie_bound.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace vorn::services::http {

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct DomainHash {
    std::size_t operator()(std::string_view domain) const
    {
        std::size_t hash = 14695981039346656037u;
        for (char c : domain)
            hash = (hash ^ static_cast<unsigned char>(lower(c))) * 1099511628211u;
        return hash;
    }
};

struct SameDomain {
    bool operator()(std::string_view a, std::string_view b) const
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
    }
};

}

std::vector<bool> cookies_over_bound(std::span<CookieLine const> oldest_first, CookieBound bound)
{
    std::vector<bool> evicted(oldest_first.size(), false);
    std::unordered_map<std::string_view, std::size_t, DomainHash, SameDomain> excess;
    for (auto const& cookie : oldest_first)
        ++excess[cookie.domain];
    // The count turns into the number still to evict: 183 cookies with a share of 180 leave 3,
    // taken from the oldest.
    for (auto& [domain, count] : excess)
        count = count > bound.per_domain ? count - bound.per_domain : 0;

    std::size_t kept = oldest_first.size();
    for (std::size_t i = 0; i < oldest_first.size(); ++i) {
        if (auto& over = excess[oldest_first[i].domain]; over > 0) {
            --over;
            evicted[i] = true;
            --kept;
        }
    }
    // Runs only while the survivors exceed the total, skipping those already marked so none is
    // counted twice.
    for (std::size_t i = 0; i < oldest_first.size() && kept > bound.total; ++i) {
        if (!evicted[i]) {
            evicted[i] = true;
            --kept;
        }
    }
    return evicted;
}

}
