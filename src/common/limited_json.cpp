/*
 * Refuses JSON that nests too deeply before building any value from it. A first SAX pass sends the
 * text through a counter that stores no values and stops at the first level past the limit. Text
 * that passes is then parsed a second time into a real value.
 */
#include "common/limited_json.hpp"

#include <string>

namespace vorn {

namespace {

// Counts open arrays and objects; answering false ends the parse at once.
class NestingCounter {
public:
    using json = nlohmann::json;

    // Scalars and keys leave the depth alone; answering true lets the parse go on.
    bool null() { return true; }
    bool boolean(bool /*value*/) { return true; }
    bool number_integer(json::number_integer_t /*value*/) { return true; }
    bool number_unsigned(json::number_unsigned_t /*value*/) { return true; }
    bool number_float(json::number_float_t /*value*/, json::string_t const& /*text*/) { return true; }
    bool string(json::string_t& /*value*/) { return true; }
    bool binary(json::binary_t& /*value*/) { return true; }
    bool key(json::string_t& /*value*/) { return true; }
    bool start_object(std::size_t /*elements*/) { return open(); }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*elements*/) { return open(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t /*position*/, std::string const& /*last_token*/, nlohmann::detail::exception const& /*error*/)
    {
        // `m_too_deep` stays as it was, which is how json_nesting tells malformed text from deep
        // text.
        return false;
    }

    [[nodiscard]] bool too_deep() const { return m_too_deep; }

private:
    bool open()
    {
        // Depth equal to the limit is still allowed. With a limit of 2, [[1]] would pass and
        // [[[1]]] would stop at the third bracket.
        if (++m_depth > JSON_NESTING_LIMIT)
            m_too_deep = true;
        return !m_too_deep;
    }
    bool close()
    {
        --m_depth;
        return true;
    }

    std::size_t m_depth { 0 };
    bool m_too_deep { false };
};

}

JsonNesting json_nesting(std::string_view text)
{
    NestingCounter counter;
    if (nlohmann::json::sax_parse(text, &counter))
        return JsonNesting::Within;
    // sax_parse answers false in both cases, so the counter decides which one it was.
    return counter.too_deep() ? JsonNesting::TooDeep : JsonNesting::Malformed;
}

Result<nlohmann::json> parse_json_limited(std::string_view text)
{
    switch (json_nesting(text)) {
    case JsonNesting::TooDeep:
        return make_error(ErrorCode::InvalidArgument, "JSON nests deeper than " + std::to_string(JSON_NESTING_LIMIT) + " levels");
    case JsonNesting::Malformed:
        return make_error(ErrorCode::InvalidArgument, "not valid JSON");
    case JsonNesting::Within:
        break;
    }
    // With exceptions turned off, a failed parse gives a discarded value instead of throwing.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded())
        return make_error(ErrorCode::InvalidArgument, "not valid JSON");
    return value;
}

}
