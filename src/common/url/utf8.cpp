#include "common/url/utf8.hpp"

#include <cstdint>

namespace vorn::url {

std::u32string decode_utf8(std::string_view bytes)
{
    constexpr char32_t REPLACEMENT = 0xFFFD;
    std::u32string out;
    out.reserve(bytes.size());
    char32_t code_point = 0;
    int needed = 0;
    int seen = 0;
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (needed == 0) {
            if (byte <= 0x7F) {
                out.push_back(byte);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
                code_point = byte & 0x1Fu;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                if (byte == 0xE0)
                    lower = 0xA0;
                if (byte == 0xED)
                    upper = 0x9F;
                needed = 2;
                code_point = byte & 0x0Fu;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                if (byte == 0xF0)
                    lower = 0x90;
                if (byte == 0xF4)
                    upper = 0x8F;
                needed = 3;
                code_point = byte & 0x07u;
            } else {
                out.push_back(REPLACEMENT);
            }
            continue;
        }
        if (byte < lower || byte > upper) {
            // The byte that broke the sequence starts over on its own.
            code_point = 0;
            needed = 0;
            seen = 0;
            lower = 0x80;
            upper = 0xBF;
            out.push_back(REPLACEMENT);
            --i;
            continue;
        }
        lower = 0x80;
        upper = 0xBF;
        code_point = (code_point << 6) | (byte & 0x3Fu);
        if (++seen == needed) {
            out.push_back(code_point);
            code_point = 0;
            needed = 0;
            seen = 0;
        }
    }
    if (needed != 0)
        out.push_back(REPLACEMENT);
    return out;
}

void append_utf8(std::string& out, char32_t c)
{
    auto put = [&](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

std::string encode_utf8(std::u32string_view code_points)
{
    std::string out;
    out.reserve(code_points.size());
    for (auto c : code_points)
        append_utf8(out, c);
    return out;
}

}
