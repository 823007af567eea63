/*
 * Turns a raw request path into the ordered list of keys to look up, in two steps: clean and
 * decode, then add the fallbacks.
 */
#include "assets/request_path.hpp"

#include "common/hex.hpp"
#include "common/utf8.hpp"

#include <cstdint>

namespace vorn::assets {

std::string decode_request_path(std::string_view path)
{
    // Cutting before decoding keeps an encoded mark: "/%3F" becomes "/?".
    if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos)
        path = path.substr(0, cut);
    if (path.ends_with('/'))
        path.remove_suffix(1);
    return to_valid_utf8(percent_decode(path));
}

std::vector<std::string> candidate_keys(std::string_view decoded_path)
{
    std::string_view path = decoded_path;
    if (path.empty())
        path = "index.html";
    else if (path.starts_with('/'))
        path.remove_prefix(1);
    std::string key = "/" + std::string(path);
    return { key, key + ".html", key + "/index.html", "/index.html" };
}

}
