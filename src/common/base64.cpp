#include "common/base64.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <openssl/evp.h>

namespace vorn {

namespace {

// The symbol's 6-bit value, or -1 outside the standard alphabet.
int symbol_value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

tl::unexpected<Error> fault(char const* what, std::size_t offset, char symbol)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s 0x%02x at offset %zu", what, static_cast<unsigned>(static_cast<unsigned char>(symbol)), offset);
    return make_error(ErrorCode::InvalidArgument, text);
}

// Text already checked to be whole groups of the alphabet with "=" only at the end, at most
// INT_MAX long; OpenSSL turns it into bytes, the padding into zero bytes that are dropped.
template<typename Bytes>
Bytes decode_groups(std::string_view text, std::size_t padding)
{
    Bytes bytes(text.size() / 4 * 3, 0);
    if (!text.empty())
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()));
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}

std::string encode_base64(std::span<std::uint8_t const> bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    // EVP_EncodeBlock counts in int; a multiple of 3 per chunk keeps the padding at the very end.
    constexpr std::size_t CHUNK = 3 * (1U << 20);
    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t length = std::min(CHUNK, bytes.size() - done);
        std::string part((length + 2) / 3 * 4 + 1, '\0');
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(part.data()), bytes.data() + done, static_cast<int>(length));
        part.resize(static_cast<std::size_t>(written));
        text += part;
        done += length;
    }
    return text;
}

std::string encode_base64(std::string_view bytes)
{
    return encode_base64(std::span(reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size()));
}

// Neither GLib (skips bad symbols) nor OpenSSL (takes white space and stray bits) refuses what the
// credential file needs or says where the fault is, so the form is checked here first.
Result<std::vector<std::uint8_t>> decode_base64_strict(std::string_view text)
{
    if (text.size() % 4 != 0)
        return make_error(ErrorCode::InvalidArgument, "invalid length " + std::to_string(text.size()) + ", expected a multiple of 4 with padding");
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return make_error(ErrorCode::InvalidArgument, "input too long");
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    std::size_t const data_end = text.size() - padding;
    for (std::size_t i = 0; i < data_end; ++i) {
        if (text[i] == '=')
            return fault("invalid padding", i, text[i]);
        if (symbol_value(text[i]) < 0)
            return fault("invalid symbol", i, text[i]);
    }
    // The bits past the last whole byte must be zero, or two texts would decode alike.
    if (padding > 0) {
        int spare_mask = padding == 1 ? 0x03 : 0x0F;
        if ((symbol_value(text[data_end - 1]) & spare_mask) != 0)
            return fault("invalid last symbol", data_end - 1, text[data_end - 1]);
    }
    return decode_groups<std::vector<std::uint8_t>>(text, padding);
}

Result<std::string> decode_base64_lenient(std::string_view text)
{
    std::string symbols;
    symbols.reserve(text.size() + 3);
    std::size_t padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (symbol_value(c) < 0 || padding > 0)
            return make_error(ErrorCode::InvalidArgument, "invalid base64 data");
        symbols += c;
    }
    // A lone symbol in the last group carries no whole byte.
    if (symbols.size() % 4 == 1 || padding > 2 || symbols.size() > static_cast<std::size_t>(INT_MAX) - 3)
        return make_error(ErrorCode::InvalidArgument, "invalid base64 data");
    std::size_t const missing = (4 - symbols.size() % 4) % 4;
    symbols.append(missing, '=');
    return decode_groups<std::string>(symbols, missing);
}

}
