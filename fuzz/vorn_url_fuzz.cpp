// libFuzzer target for the URL parser and the form-urlencoded parser, which read what forum pages
// and sign-in callbacks hand the program: any input gives an error text or a URL whose
// serialization is ASCII and parses back to itself, and form pairs are always valid UTF-8.

#include "common/url/form_urlencoded.hpp"
#include "common/url/url.hpp"
#include "common/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace vorn::url;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<char const*>(data), size);
    if (auto url = parse_url(input)) {
        auto text = url->serialize();
        check(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        auto again = parse_url(text);
        check(again.has_value() && again->serialize() == text);
        check(serialize_or_keep(input) == text);
    } else {
        check(!url.error().message.empty());
        check(serialize_or_keep(input) == input);
    }
    for (auto const& [name, value] : parse_form_urlencoded(input))
        check(vorn::is_valid_utf8(name) && vorn::is_valid_utf8(value));
    return 0;
}
