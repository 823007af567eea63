/*
 * Turns bytes into padded Base64 text and back, with OpenSSL doing the bulk conversion in both
 * directions. Encoding works chunk by chunk and joins the parts. Decoding first checks length,
 * padding, symbols and spare bits itself, so that an error can name the byte and its offset, and
 * only then hands the text to OpenSSL. No state is kept between calls.
 */
#include "accounts/base64.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <openssl/evp.h>

namespace vorn::accounts {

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
    // The cast to unsigned char comes first, so a byte such as 0xE9 prints as 0xe9 and not
    // sign-extended.
    std::snprintf(text, sizeof text, "%s 0x%02x at offset %zu", what, static_cast<unsigned>(static_cast<unsigned char>(symbol)), offset);
    return make_error(ErrorCode::InvalidArgument, text);
}

}

std::string encode_base64(std::span<std::uint8_t const> bytes)
{
    std::string text;
    std::size_t done = 0;
    // EVP_EncodeBlock counts in int; a multiple of 3 per chunk keeps the padding at the very end.
    constexpr std::size_t CHUNK = 3 * (1U << 20);
    text.reserve((bytes.size() + 2) / 3 * 4);
    while (done < bytes.size()) {
        std::size_t length = std::min(CHUNK, bytes.size() - done);
        // The extra byte is for the NUL that EVP_EncodeBlock writes but leaves out of its count;
        // the resize below drops it.
        std::string part((length + 2) / 3 * 4 + 1, '\0');
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(part.data()), bytes.data() + done, static_cast<int>(length));
        part.resize(static_cast<std::size_t>(written));
        text += part;
        done += length;
    }
    return text;
}

Result<std::vector<std::uint8_t>> decode_base64_strict(std::string_view text)
{
    if (text.size() % 4 != 0)
        return make_error(ErrorCode::InvalidArgument, "invalid length " + std::to_string(text.size()) + ", expected a multiple of 4 with padding");
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return make_error(ErrorCode::InvalidArgument, "input too long");
    std::size_t padding = 0;
    // Stops at two, so in "A===" the first '=' falls into the checked part and is refused as
    // invalid padding.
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
        // One '=' leaves 2 spare bits, two leave 4. "QQ==" passes, as Q is 16 and its low four
        // bits are zero; "QR==" is refused, as R is 17.
        int spare_mask = padding == 1 ? 0x03 : 0x0F;
        if ((symbol_value(text[data_end - 1]) & spare_mask) != 0)
            return fault("invalid last symbol", data_end - 1, text[data_end - 1]);
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    if (text.empty())
        return bytes;
    int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0 || static_cast<std::size_t>(decoded) != bytes.size())
        return make_error(ErrorCode::InvalidArgument, "malformed input");
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" yields 3 bytes, of which 1 is kept.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}
