/*
 * Splits a text at each "&" and then at the first "=", and decodes both halves.
 */
#include "common/url/form_urlencoded.hpp"

#include "common/url/percent_encoding.hpp"
#include "common/utf8.hpp"

namespace vorn::url {

namespace {

// Plus signs become spaces before the escapes are decoded, so an escaped plus survives: "a+b%2Bc"
// gives "a b+c".
std::string decode_part(std::string_view part)
{
    std::string spaced(part);
    for (auto& c : spaced) {
        if (c == '+')
            c = ' ';
    }
    return to_valid_utf8(percent_decode(spaced));
}

}

FormPairs parse_form_urlencoded(std::string_view input)
{
    FormPairs pairs;
    std::size_t start = 0;
    // After a trailing "&", `start` equals the size; the piece found there is empty and is
    // skipped.
    while (start <= input.size()) {
        auto amp = input.find('&', start);
        auto sequence = input.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        if (!sequence.empty()) {
            auto eq = sequence.find('=');
            // Without "=", `eq` is npos and the whole piece becomes the name, with an empty value.
            auto name = sequence.substr(0, eq);
            auto value = eq == std::string_view::npos ? std::string_view() : sequence.substr(eq + 1);
            pairs.emplace_back(decode_part(name), decode_part(value));
        }
        if (amp == std::string_view::npos)
            break;
        start = amp + 1;
    }
    return pairs;
}

}
