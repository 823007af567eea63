/*
 * Pins the sealed format from three sides: a fixed key and a fixed sealed text, round trips with
 * fresh nonces, and refusals of altered input. The fixed samples matter because a round trip still
 * passes when both directions change alike. The refusal tests also hold each kind of damage to its
 * own error text.
 */
#include "accounts/credential_cipher.hpp"

#include "accounts/digest.hpp"
#include "common/base64.hpp"
#include "common/test_support/error_text.hpp"

#include <gtest/gtest.h>

namespace vorn::accounts {
namespace {

using vorn::test::matches_error_text;

constexpr std::string_view DEVICE = "0123456789abcdef0123456789abcdef";

// Gives valid Base64 for any byte count, so that the decoder accepts it and the length checks or
// the tag decide the outcome.
std::string sealed_of(std::size_t length)
{
    std::vector<std::uint8_t> bytes(length, 0x5A);
    return encode_base64(bytes);
}

TEST(CredentialCipher, StorageKeyIsFixedForADeviceId)
{
    // Saved files depend on these bytes: the labels must never change.
    auto key = derive_storage_key(DEVICE);
    EXPECT_EQ(lower_hex(key), "512d892e83260ab3444aa5adceee02f2d89b569c89f2670acc8e29b16f359860");
    // One changed last digit in the device id must already give another key.
    EXPECT_NE(derive_storage_key("0123456789abcdef0123456789abcdee"), key);
}

TEST(CredentialCipher, OpensAFileSealedByAnotherImplementation)
{
    // Sealed independently with the same key, the nonce 00 01 ... 0b and the record below.
    constexpr std::string_view FILE_TEXT = "AAECAwQFBgcICQoLYbdvEY+brtaIj/QoUx6nQ53emqVP7cke0pWO9j7Bw3eeO6B9UWS2pentHjegEyNtr9IIHgXJOijWYh/d3xGa9aUmwXRPlrb9QyQp4Vmp99FdyAa7wKDfjPfAfbMXYA9L4bXmQ3B7IL8vtawiJiI35/yRMHqdFvxC3qyr5jLyKkhpm59ZtUjAyisL1YIO";
    auto opened = decrypt_string(FILE_TEXT, derive_storage_key(DEVICE));
    ASSERT_TRUE(opened) << opened.error().message;
    // Comparing with a text sealed elsewhere fixes the nonce, ciphertext and tag order as well as
    // the key.
    EXPECT_EQ(*opened,
        "{\"steamid64\":\"76561198000000001\",\"securecode\":\"码-1\",\"device_id\":\"0123456789abcdef0123456789abcdef\","
        "\"created_at\":1700000000}");
}

TEST(CredentialCipher, EachSealHasAFreshNonceAndOpensWithTheSameKey)
{
    auto key = derive_storage_key(DEVICE);
    // An empty text, plain ASCII and multi-byte characters: the first seals to nothing but nonce
    // and tag.
    for (std::string_view text : { std::string_view(""), std::string_view("{\"a\":1}"), std::string_view("凭据 \u3000 text") }) {
        SCOPED_TRACE(std::string(text));
        auto first = encrypt_string(text, key);
        auto second = encrypt_string(text, key);
        ASSERT_TRUE(first && second);
        // With one key and one text, only the nonce can make the two results differ.
        EXPECT_NE(*first, *second);
        // 28 is nonce plus tag, and adding 2 rounds up to whole groups of three. The 7-byte text
        // gives (28 + 7 + 2) / 3 = 12 groups, so 48 characters.
        EXPECT_EQ(first->size(), 4 * ((28 + text.size() + 2) / 3));
        EXPECT_EQ(first->find_first_of("\r\n"), std::string::npos);
        // A failed opening turns into "?", which matches none of the texts.
        EXPECT_EQ(decrypt_string(*first, key).value_or("?"), text);
        EXPECT_EQ(decrypt_string(*second, key).value_or("?"), text);
    }
}

TEST(CredentialCipher, AnotherDeviceOrAnyFlippedBitIsRefusedAlike)
{
    auto key = derive_storage_key(DEVICE);
    auto sealed = encrypt_string("{\"steamid64\":\"1\"}", key);
    ASSERT_TRUE(sealed);
    auto other = decrypt_string(*sealed, derive_storage_key("ffffffffffffffffffffffffffffffff"));
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().message, DECRYPTION_FAILED_TEXT);

    auto bytes = *decode_base64_strict(*sealed);
    // The 17-byte text makes 45 sealed bytes, so 360 single-bit changes are tried across nonce,
    // ciphertext and tag.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            auto damaged = bytes;
            damaged[at] ^= static_cast<std::uint8_t>(1U << bit);
            auto opened = decrypt_string(encode_base64(damaged), key);
            ASSERT_FALSE(opened) << "byte " << at << " bit " << bit;
            // The text must equal the one for a wrong key, so a caller can't tell the two apart.
            ASSERT_EQ(opened.error().message, DECRYPTION_FAILED_TEXT);
        }
    }
}

TEST(CredentialCipher, DamagedTextsAnswerTheirOwnFailure)
{
    auto key = derive_storage_key(DEVICE);
    // Three bytes of text make 31 sealed bytes, one more than a multiple of three, so the Base64
    // ends in padding that can be cut off.
    auto sealed = *encrypt_string("[1]", key);
    auto unpadded = sealed.substr(0, sealed.find('='));
    // With no padding, find gives npos and substr returns the whole text, which would leave the
    // case below testing nothing.
    ASSERT_NE(unpadded, sealed) << "the sample needs padding";
    struct Case {
        char const* name;
        std::string text;
        std::string_view expected; // the whole text, or the prefix when it ends in ": "
    };
    // The lengths stand on both sides of the limits in decrypt_string: 12 is a bare nonce, 13 to
    // 27 lack a full tag, and 28 reaches the cipher with a tag that doesn't match.
    Case const cases[] = {
        { "line break after the text", sealed + "\n", "Base64 decode failed: " },
        { "padding removed", unpadded, "Base64 decode failed: " },
        { "empty file", "", INVALID_DATA_TEXT },
        { "12 bytes", sealed_of(12), INVALID_DATA_TEXT },
        { "13 bytes", sealed_of(13), DECRYPTION_FAILED_TEXT },
        { "20 bytes", sealed_of(20), DECRYPTION_FAILED_TEXT },
        { "27 bytes", sealed_of(27), DECRYPTION_FAILED_TEXT },
        { "28 bytes, no text", sealed_of(28), DECRYPTION_FAILED_TEXT },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = decrypt_string(c.text, key);
        ASSERT_FALSE(opened);
        EXPECT_TRUE(matches_error_text(opened.error().message, c.expected));
    }
}

TEST(CredentialCipher, SealedBytesThatAreNotUtf8AreRefused)
{
    auto key = derive_storage_key(DEVICE);
    // encrypt_string takes any bytes, and FF never occurs in UTF-8, so the tag matches on opening
    // and only the text check can refuse.
    auto sealed = encrypt_string("ok \xFF\xFE", key);
    ASSERT_TRUE(sealed);
    auto opened = decrypt_string(*sealed, key);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().message.starts_with("UTF-8 decode failed: ")) << opened.error().message;
}

}
}
