#pragma once

// The URL Standard's percent-encode sets and percent-decoding.

#include <string>
#include <string_view>

namespace vorn::url {

enum class EncodeSet {
    C0Control,
    Fragment,
    Query,
    SpecialQuery,
    Path,
    Userinfo,
};

[[nodiscard]] bool in_encode_set(char32_t c, EncodeSet set);

// Appends `c` as UTF-8, each byte written as %XX when `c` is in `set`.
void append_percent_encoded(std::string& out, char32_t c, EncodeSet set);

// Bytes out; a "%" without two hex digits after it stays as it is.
[[nodiscard]] std::string percent_decode(std::string_view bytes);

[[nodiscard]] constexpr bool is_ascii_hex_digit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

[[nodiscard]] constexpr int hex_value(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    return static_cast<int>(c - 'A' + 10);
}

}
