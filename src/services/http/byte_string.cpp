/*
 * Converts between raw bytes and UTF-8 text in which each byte stands for the character of the
 * same number. Widening cannot fail, while narrowing refuses whatever does not fit in one byte.
 */
#include "byte_string.hpp"

namespace vorn::services::http {

std::string bytes_to_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // The top two bits go into the lead byte and the low six into the continuation: E9
            // becomes C3 A9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

namespace {

bool is_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2
            : (lead >> 4) == 0xE                                  ? 3
            : (lead >> 3) == 0x1E                                 ? 4
                                                                  : 0;
        // Leads C0 and C1 could only spell ASCII in two bytes, so they are refused. The length
        // check comes first so the loop below stays inside the text.
        if (length == 0 || (length == 2 && lead < 0xC2) || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

}

std::string text_to_utf8(std::string_view text)
{
    // A lone E9 is an unfinished sequence and becomes C3 A9, while C3 A9 passes unchanged.
    return is_utf8(text) ? std::string(text) : bytes_to_utf8(text);
}

Result<std::string> utf8_to_bytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += text[i];
            continue;
        }
        // Only two-byte forms of U+0080..U+00FF (lead bytes C2 and C3) fit in one byte.
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80)
            return make_error(ErrorCode::InvalidArgument, "not a byte string");
        // The reverse of the widening: C3 A9 gives 3 << 6 | 29 hex, which is E9.
        out += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
        ++i;
    }
    return out;
}

}
