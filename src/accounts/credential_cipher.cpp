/*
 * Seals a text with AES-256-GCM under the caller's key and opens it again, passing it around as
 * Base64. Both directions take a context from make_context, push the bytes through update and let
 * the final step make or check the tag. encrypt_string lays out nonce, ciphertext and tag in one
 * buffer, and decrypt_string cuts the same layout apart. No text leaves decrypt_string before its
 * tag has matched and its bytes have passed as UTF-8.
 */
#include "accounts/credential_cipher.hpp"

#include "common/base64.hpp"
#include "common/random.hpp"
#include "common/utf8.hpp"

#include <algorithm>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <vector>

namespace vorn::accounts {

namespace {

// GCM's own bound on one message: 2^32 - 2 blocks of 16 bytes.
constexpr std::uint64_t MAX_PLAINTEXT = (std::uint64_t { 1 } << 36) - 32;
// EVP counts in int, so long texts go through in pieces.
constexpr std::size_t PIECE = 1U << 20;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

std::string openssl_error_text()
{
    // Takes the earliest queued error, then empties the rest of this thread's queue so that a
    // later failure can't report a stale cause.
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return "unknown cipher error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

enum class Direction { Seal, Open };

Result<CipherContext> make_context(StorageKey const& key, std::span<std::uint8_t const> nonce, Direction direction)
{
    CipherContext context(EVP_CIPHER_CTX_new());
    auto fail = [] { return make_error("Failed to create cipher: " + openssl_error_text()); };
    if (!context)
        return fail();
    int const encrypt = direction == Direction::Seal ? 1 : 0;
    // The cipher goes in first without a key, because the nonce length is a setting of the chosen
    // cipher and must stand before the nonce is loaded.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1
        || EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), nonce.data(), encrypt) != 1)
        return fail();
    return context;
}

// Runs the bytes through the cipher in pieces; false when the cipher refuses one.
bool update(EVP_CIPHER_CTX* context, std::uint8_t const* in, std::size_t length, std::uint8_t* out)
{
    while (length > 0) {
        // Input and output advance together, as GCM writes one byte for each byte read. A text of
        // 2.5 MiB goes as 1 MiB, 1 MiB and 0.5 MiB; an empty one makes no call.
        std::size_t piece = std::min(length, PIECE);
        int written = 0;
        if (EVP_CipherUpdate(context, out, &written, in, static_cast<int>(piece)) != 1)
            return false;
        in += piece;
        out += written;
        length -= piece;
    }
    return true;
}

}

Result<std::string> encrypt_string(std::string_view plaintext, StorageKey const& key)
{
    // Holds the whole result: a 3-byte text takes 12 + 3 + 16 = 31 bytes, which become 44
    // characters of Base64.
    std::vector<std::uint8_t> sealed(NONCE_LENGTH + plaintext.size() + TAG_LENGTH);
    std::span<std::uint8_t> nonce(sealed.data(), NONCE_LENGTH);
    if (auto drawn = fill_random(nonce); !drawn)
        return make_error("Encryption failed: " + drawn.error().message);
    auto context = make_context(key, nonce, Direction::Seal);
    if (!context)
        return tl::unexpected(context.error());
    if (plaintext.size() > MAX_PLAINTEXT)
        return make_error("Encryption failed: the text is longer than the cipher allows");
    std::uint8_t* body = sealed.data() + NONCE_LENGTH;
    int final_length = 0;
    // The final step adds no bytes in GCM, so the tag goes right behind the ciphertext. It can be
    // read only after that step.
    if (!update(context->get(), reinterpret_cast<std::uint8_t const*>(plaintext.data()), plaintext.size(), body)
        || EVP_CipherFinal_ex(context->get(), body + plaintext.size(), &final_length) != 1
        || EVP_CIPHER_CTX_ctrl(context->get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TAG_LENGTH), body + plaintext.size()) != 1) {
        OPENSSL_cleanse(sealed.data(), sealed.size());
        return make_error("Encryption failed: " + openssl_error_text());
    }
    return encode_base64(sealed);
}

Result<std::string> decrypt_string(std::string_view encoded, StorageKey const& key)
{
    auto sealed = decode_base64_strict(encoded);
    if (!sealed)
        return make_error("Base64 decode failed: " + sealed.error().message);
    // Up to 12 bytes hold no more than a nonce and count as invalid data; 13 to 27 can't hold a
    // full tag and count as failed decryption. 28 bytes, an empty text, go on to the tag check.
    if (sealed->size() <= NONCE_LENGTH)
        return make_error(std::string(INVALID_DATA_TEXT));
    if (sealed->size() < NONCE_LENGTH + TAG_LENGTH)
        return make_error(std::string(DECRYPTION_FAILED_TEXT));

    std::span<std::uint8_t const> nonce(sealed->data(), NONCE_LENGTH);
    // Can't wrap below zero after the checks above; 31 bytes leave 3.
    std::size_t const body_length = sealed->size() - NONCE_LENGTH - TAG_LENGTH;
    std::uint8_t const* body = sealed->data() + NONCE_LENGTH;
    // A copy, because the control call takes a pointer to non-const bytes.
    std::vector<std::uint8_t> tag(body + body_length, body + body_length + TAG_LENGTH);
    auto context = make_context(key, nonce, Direction::Open);
    if (!context)
        return tl::unexpected(context.error());

    // Filled before the tag is checked, so it must be wiped and withheld when the final step
    // refuses.
    std::string plaintext(body_length, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(plaintext.data());
    int final_length = 0;
    // The final step compares the tags in constant time.
    bool const opened = update(context->get(), body, body_length, out)
        && EVP_CIPHER_CTX_ctrl(context->get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TAG_LENGTH), tag.data()) == 1
        && EVP_CipherFinal_ex(context->get(), out + body_length, &final_length) == 1;
    // Drops the library's reason: a refusal answers with one fixed text, and nothing stays queued
    // for the next openssl_error_text.
    ERR_clear_error();
    if (!opened) {
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return make_error(std::string(DECRYPTION_FAILED_TEXT));
    }
    // Reached only with a matching tag, so a fault here means that the sealed bytes were not UTF-8
    // to begin with.
    if (auto fault = utf8_fault(plaintext)) {
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return make_error("UTF-8 decode failed: " + *fault);
    }
    return plaintext;
}

}
