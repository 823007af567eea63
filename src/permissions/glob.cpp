/*
 * Matches by carrying a row of reachable text prefixes through the pattern, one token at a time,
 * so nothing backtracks and the work stays within pattern length times text length.
 */
#include "permissions/glob.hpp"

#include <vector>

namespace vorn::permissions {

bool glob_match(std::string_view pattern, std::string_view text)
{
    // matched[j]: the pattern read so far matches the first j characters of the text.
    std::vector<char> matched(text.size() + 1, 0);
    matched[0] = 1;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        std::vector<char> next(text.size() + 1, 0);
        if (pattern[p] == '*') {
            bool any = p + 1 < pattern.size() && pattern[p + 1] == '*';
            if (any)
                ++p;
            // Ascending j lets one star take a whole run through next[j - 1]: "a*" on "abc"
            // reaches prefix 1, then 2 and 3.
            for (std::size_t j = 0; j <= text.size(); ++j) {
                if (matched[j])
                    next[j] = 1;
                else if (j > 0 && next[j - 1] && (any || text[j - 1] != '/'))
                    next[j] = 1;
            }
        } else {
            // next[0] stays 0, as these tokens always take one character.
            for (std::size_t j = 1; j <= text.size(); ++j) {
                auto c = text[j - 1];
                bool fits = pattern[p] == '?' ? c != '/' : c == pattern[p];
                next[j] = matched[j - 1] && fits ? 1 : 0;
            }
        }
        matched = std::move(next);
    }
    return matched[text.size()] != 0;
}

}
