/*
 * Decides which code points a URL component must escape, writes a code point either literally or
 * as %XX bytes, and turns such escapes back into bytes. The encoder asks the set test first and
 * converts to UTF-8 only when an escape is needed; the decoder works on bytes and knows nothing of
 * the sets.
 */
#include "common/url/percent_encoding.hpp"

#include "common/utf8.hpp"

namespace vorn::url {

bool in_encode_set(char32_t c, EncodeSet set)
{
    if (c < 0x20 || c > 0x7E)
        return true;
    switch (set) {
    case EncodeSet::C0Control:
        return false;
    case EncodeSet::Fragment:
        return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    // SpecialQuery, Path and, through Path, Userinfo build on this set, so a character added here
    // reaches them too. "%" is in no set, so escapes already in the input are not escaped again.
    case EncodeSet::Query:
        return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::SpecialQuery:
        return in_encode_set(c, EncodeSet::Query) || c == '\'';
    case EncodeSet::Path:
        return in_encode_set(c, EncodeSet::Query) || c == '?' || c == '`' || c == '{' || c == '}';
    case EncodeSet::Userinfo:
        return in_encode_set(c, EncodeSet::Path) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@'
            || (c >= '[' && c <= '^') || c == '|';
    }
    return true;
}

void append_percent_encoded(std::string& out, char32_t c, EncodeSet set)
{
    if (!in_encode_set(c, set)) {
        // Lossless: only 0x20 to 0x7E can get here.
        out.push_back(static_cast<char>(c));
        return;
    }
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string bytes;
    // U+00E9 gives the bytes C3 A9 and so "%C3%A9".
    append_utf8(bytes, c);
    for (unsigned char byte : bytes) {
        out.push_back('%');
        out.push_back(HEX[byte >> 4]);
        out.push_back(HEX[byte & 0x0F]);
    }
}

std::string percent_decode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '%' && i + 2 < bytes.size() && is_ascii_hex_digit(static_cast<unsigned char>(bytes[i + 1]))
            && is_ascii_hex_digit(static_cast<unsigned char>(bytes[i + 2]))) {
            out.push_back(static_cast<char>(hex_value(static_cast<unsigned char>(bytes[i + 1])) * 16
                + hex_value(static_cast<unsigned char>(bytes[i + 2]))));
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}
