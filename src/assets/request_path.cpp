#include "assets/request_path.hpp"

#include <cstdint>
#include <optional>

namespace vorn::assets {

namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";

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

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when it starts an invalid one.
std::size_t valid_sequence(std::string_view text)
{
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    auto lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

// One replacement character per maximal invalid subpart, as the WHATWG decoder does.
std::size_t invalid_subpart(std::string_view text)
{
    auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t expected = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
    std::size_t taken = 1;
    while (taken < expected && taken < text.size()) {
        auto next = static_cast<std::uint8_t>(text[taken]);
        std::uint8_t low = 0x80, high = 0xBF;
        if (taken == 1 && lead == 0xE0)
            low = 0xA0;
        if (taken == 1 && lead == 0xED)
            high = 0x9F;
        if (taken == 1 && lead == 0xF0)
            low = 0x90;
        if (taken == 1 && lead == 0xF4)
            high = 0x8F;
        if (next < low || next > high)
            break;
        ++taken;
    }
    return taken;
}

std::string replace_invalid_utf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        if (auto length = valid_sequence(bytes)) {
            text += bytes.substr(0, length);
            bytes.remove_prefix(length);
        } else {
            text += k_replacement;
            bytes.remove_prefix(invalid_subpart(bytes));
        }
    }
    return text;
}

}

std::string decode_request_path(std::string_view path)
{
    if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos)
        path = path.substr(0, cut);
    if (path.ends_with('/'))
        path.remove_suffix(1);
    return replace_invalid_utf8(percent_decode(path));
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
