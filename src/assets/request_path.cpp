#include "assets/request_path.hpp"

#include "common/utf8.hpp"

#include <cstdint>
#include <optional>

namespace vorn::assets {

namespace {

std::optional<int> hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::string percent_decode(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            auto high = hex_value(text[i + 1]);
            auto low = hex_value(text[i + 2]);
            if (high && low) {
                bytes += static_cast<char>(*high * 16 + *low);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
}

}

std::string decode_request_path(std::string_view path)
{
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
