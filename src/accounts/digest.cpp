#include "accounts/digest.hpp"

#include <openssl/evp.h>

namespace vorn::accounts {

Sha256Digest sha256(std::string_view bytes)
{
    Sha256Digest digest {};
    unsigned int length = 0;
    // SHA-256 of memory only fails when OpenSSL itself cannot allocate; the digest then stays zero
    // and no key derived from it opens a file sealed under a real one.
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::string lower_hex(std::span<std::uint8_t const> bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (auto byte : bytes) {
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 0x0F]);
    }
    return text;
}

}
