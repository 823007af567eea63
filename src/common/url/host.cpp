/*
 * Turns the host of a URL into its normalized text or an error. A host in brackets is read as IPv6
 * into eight 16-bit pieces and written back in short form, and an opaque host is only checked and
 * percent-encoded. Any other host is percent-decoded, mapped to ASCII, checked for forbidden
 * characters and, if its last label looks like a number, read as IPv4. The order matters, since
 * decoding and mapping can themselves produce dots, digits and forbidden characters.
 */
#include "common/url/host.hpp"

#include "common/url/percent_encoding.hpp"
#include "common/utf8.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <unicode/uidna.h>
#include <vector>

namespace vorn::url {

namespace {

// Lies beyond the last code point, 0x10FFFF, so the IPv6 parser can use it for "past the end"
// without mixing it up with input.
constexpr char32_t END = 0xFFFFFFFF;

bool is_forbidden_host_code_point(char32_t c)
{
    switch (c) {
    case 0x00: case 0x09: case 0x0A: case 0x0D: case ' ': case '#': case '/': case ':': case '<': case '>':
    case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
        return true;
    default:
        return false;
    }
}

// Adds the control characters, DEL and "%". A "%" still present after decoding is refused in a
// domain, while an opaque host may keep its escapes.
bool is_forbidden_domain_code_point(char32_t c)
{
    return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

tl::unexpected<Error> invalid(char const* text) { return make_error(ErrorCode::InvalidArgument, text); }

// Fills the pieces from the left, with `piece` as the next index to write. `compress` remembers
// the index just after "::", and what was written from there on is moved to the right end once the
// input is used up.
Result<std::array<std::uint16_t, 8>> parse_ipv6(std::u32string_view input)
{
    std::array<std::uint16_t, 8> address {};
    std::size_t piece = 0;
    std::optional<std::size_t> compress;
    std::size_t p = 0;
    auto at = [&](std::size_t i) { return i < input.size() ? input[i] : END; };
    auto fail = [] { return invalid("invalid IPv6 address"); };

    if (at(p) == ':') {
        if (at(p + 1) != ':')
            return fail();
        p += 2;
        // The "::" takes up a piece itself, so it stands for at least one zero piece.
        compress = ++piece;
    }
    while (at(p) != END) {
        if (piece == 8)
            return fail();
        // The colon after a piece is consumed with that piece, so one found here completes a "::".
        // A second "::" is refused, because nothing would tell how the zeros divide between the
        // two.
        if (at(p) == ':') {
            if (compress)
                return fail();
            ++p;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        // Four hex digits fit 16 bits exactly; a fifth is left unread and fails the separator
        // check below.
        while (length < 4 && is_ascii_hex_digit(at(p))) {
            value = value * 16 + static_cast<unsigned>(hex_value(at(p)));
            ++p;
            ++length;
        }
        if (at(p) == '.') {
            if (length == 0)
                return fail();
            // The digits just read as hex are the first decimal number of a trailing IPv4 address,
            // so they are read again. That address fills two pieces, which is why it may start at
            // piece 6 at the latest.
            p -= length;
            if (piece > 6)
                return fail();
            int numbers_seen = 0;
            while (at(p) != END) {
                std::optional<unsigned> ipv4_piece;
                if (numbers_seen > 0) {
                    if (at(p) == '.' && numbers_seen < 4)
                        ++p;
                    else
                        return fail();
                }
                if (at(p) < '0' || at(p) > '9')
                    return fail();
                // A further digit after a leading zero is refused: "0" is fine, "01" is not.
                // Checking the range after each digit also keeps a long number from overflowing.
                while (at(p) >= '0' && at(p) <= '9') {
                    unsigned number = at(p) - '0';
                    if (!ipv4_piece)
                        ipv4_piece = number;
                    else if (*ipv4_piece == 0)
                        return fail();
                    else
                        ipv4_piece = *ipv4_piece * 10 + number;
                    if (*ipv4_piece > 255)
                        return fail();
                    ++p;
                }
                address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4)
                    ++piece;
            }
            if (numbers_seen != 4)
                return fail();
            break;
        }
        if (at(p) == ':') {
            ++p;
            // A single colon must be followed by something, so "1:" fails while "1::" goes on to
            // the branch for "::".
            if (at(p) == END)
                return fail();
        } else if (at(p) != END) {
            return fail();
        }
        address[piece] = static_cast<std::uint16_t>(value);
        ++piece;
    }
    if (compress) {
        // For "1::2:3" the pieces start as 1, 0, 2, 3 with compress = 2 and piece = 4, so two
        // swaps are due. They move 3 to index 7 and 2 to index 6, leaving zeros between.
        auto swaps = piece - *compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(address[piece], address[*compress + swaps - 1]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        // Without "::" all eight pieces have to be written out.
        return fail();
    }
    return address;
}

std::string serialize_ipv6(std::array<std::uint16_t, 8> const& address)
{
    // The first longest run of two or more zero pieces is written as "::".
    std::optional<std::size_t> compress;
    std::size_t best = 1;
    for (std::size_t i = 0; i < 8;) {
        if (address[i] != 0) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < 8 && address[j] == 0)
            ++j;
        if (j - i > best) {
            best = j - i;
            compress = i;
        }
        i = j;
    }
    std::string out = "[";
    bool ignore_zero = false;
    for (std::size_t i = 0; i < 8; ++i) {
        if (ignore_zero && address[i] == 0)
            continue;
        ignore_zero = false;
        if (compress == i) {
            // The piece before the run has already written its own colon, so one more completes
            // the "::". At index 0 there is no such piece and both are needed.
            out += i == 0 ? "::" : ":";
            ignore_zero = true;
            continue;
        }
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(address[i]));
        out += buffer;
        if (i != 7)
            out += ':';
    }
    out += ']';
    return out;
}

// One dot-separated part of an IPv4 host; nullopt when it is not a number in its radix.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view part)
{
    if (part.empty())
        return std::nullopt;
    // The prefix picks the radix: "0x1F" is 31 and "017" is 15, while "08" is no number. A bare
    // "0x" has no digits left and counts as 0.
    unsigned radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        part.remove_prefix(2);
        radix = 16;
    } else if (part.size() >= 2 && part[0] == '0') {
        part.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : part) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (radix == 16 && is_ascii_hex_digit(static_cast<unsigned char>(c)))
            digit = static_cast<unsigned>(hex_value(static_cast<unsigned char>(c)));
        else
            return std::nullopt;
        if (digit >= radix)
            return std::nullopt;
        // Anything past 2^32 fails later; capping keeps long inputs from overflowing.
        value = std::min<std::uint64_t>(value * radix + digit, std::uint64_t(1) << 40);
    }
    return value;
}

// The result has at least one part, even for an empty text, so callers may use back() unchecked.
// "a." gives "a" and an empty part. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> split_dots(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        auto dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

bool ends_in_a_number(std::string_view domain)
{
    auto parts = split_dots(domain);
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    auto last = parts.back();
    // Digits alone are enough, even where they form no valid number: "09" is not octal, but it
    // must go to the IPv4 parser and fail there instead of passing as a name.
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos)
        return true;
    return parse_ipv4_number(last).has_value();
}

Result<std::string> parse_ipv4(std::string_view domain)
{
    auto parts = split_dots(domain);
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    if (parts.size() > 4)
        return invalid("invalid IPv4 address");
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto number = parse_ipv4_number(part);
        if (!number)
            return invalid("invalid IPv4 address");
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255)
            return invalid("invalid IPv4 address");
    }
    // The last number covers all the bytes the others leave over. "127.1" has two numbers, so the
    // last may use three bytes and must stay below 2^24; the result is 127.0.0.1. With a single
    // number the bound is 2^32.
    auto limit = std::uint64_t(1) << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit)
        return invalid("invalid IPv4 address");
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        address += numbers[i] << (8 * (3 - i));
    return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) + "."
        + std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Finds labels starting with "xn--" in either case. Such a name is plain ASCII but holds encoded
// text that ICU has to check, so it may not take the shortcut in domain_to_ascii.
bool has_punycode_label(std::string_view domain)
{
    for (auto label : split_dots(domain)) {
        if (label.size() >= 4 && (label[0] == 'x' || label[0] == 'X') && (label[1] == 'n' || label[1] == 'N') && label[2] == '-'
            && label[3] == '-')
            return true;
    }
    return false;
}

// The options the URL Standard runs UTS #46 with: nontransitional, CheckBidi, CheckJoiners,
// UseSTD3ASCIIRules off. The instance is immutable, so every thread shares it.
UIDNA const* url_idna()
{
    // Opened once, on first use. If that fails, the null stays for the rest of the run and each
    // name that needs ICU is refused.
    static std::unique_ptr<UIDNA, void (*)(UIDNA*)> const idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* opened = uidna_openUTS46(
            UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE, &status);
        return std::unique_ptr<UIDNA, void (*)(UIDNA*)>(U_SUCCESS(status) ? opened : nullptr, uidna_close);
    }();
    return idna.get();
}

// ICU always checks hyphens and DNS lengths; the URL Standard turns both checks off.
constexpr std::uint32_t IGNORED_IDNA_ERRORS = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG
    | UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

Result<std::string> domain_to_ascii(std::u32string const& domain)
{
    bool ascii = true;
    for (auto c : domain)
        ascii = ascii && c < 0x80;
    auto utf8 = encode_utf8(domain);
    if (ascii && !has_punycode_label(utf8)) {
        for (auto& c : utf8) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return utf8;
    }
    auto const* idna = url_idna();
    if (!idna || utf8.size() > static_cast<std::size_t>(INT32_MAX))
        return invalid("invalid international domain name");
    // Mapping rarely grows a name by much; a second call takes the exact size when it does.
    std::string out(utf8.size() * 2 + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        auto length = uidna_nameToASCII_UTF8(idna, utf8.data(), static_cast<std::int32_t>(utf8.size()), out.data(),
            static_cast<std::int32_t>(out.size()), &info, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
            out.assign(static_cast<std::size_t>(length), '\0');
            continue;
        }
        // `status` tells whether the call worked, while problems with the name itself appear in
        // info.errors, so both are tested. The length check refuses a name that maps to nothing,
        // such as a lone soft hyphen.
        if (U_FAILURE(status) || (info.errors & ~IGNORED_IDNA_ERRORS) != 0 || length <= 0)
            return invalid("invalid international domain name");
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    return invalid("invalid international domain name");
}

}

Result<std::string> parse_host(std::u32string_view input, HostKind kind)
{
    if (!input.empty() && input.front() == '[') {
        // A lone "[" fails here too, so the text has at least two characters when the brackets are
        // cut off.
        if (input.back() != ']')
            return invalid("invalid IPv6 address");
        return parse_ipv6(input.substr(1, input.size() - 2)).transform(serialize_ipv6);
    }
    if (kind == HostKind::Opaque) {
        std::string out;
        for (auto c : input) {
            if (is_forbidden_host_code_point(c))
                return invalid("invalid domain character");
            append_percent_encoded(out, c, EncodeSet::C0Control);
        }
        return out;
    }
    // Escapes stand for UTF-8 bytes, so the input becomes bytes, is unescaped and is then read as
    // code points: "%C3%BC" turns into U+00FC.
    auto domain = decode_utf8(percent_decode(encode_utf8(input)));
    auto ascii = domain_to_ascii(domain);
    if (!ascii)
        return ascii;
    // Checked on the mapped text, because an escape can hide such a character: "a%2Fb" has become
    // "a/b" by now and is refused.
    for (unsigned char c : *ascii) {
        if (is_forbidden_domain_code_point(c))
            return invalid("invalid domain character");
    }
    if (ends_in_a_number(*ascii))
        return parse_ipv4(*ascii);
    return ascii;
}

}
