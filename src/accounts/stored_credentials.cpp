/*
 * Turns the credential record into JSON text and back, with strict checks on the way in. Reading
 * looks first at the byte-order mark and the nesting depth, then parses, then checks the object
 * shape, repeated keys, missing keys and last the type of each field; the first failure ends it.
 * Error texts give a kind, a field name or a position but no field value, since that may be the
 * security code.
 */
#include "accounts/stored_credentials.hpp"

#include "common/limited_json.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

namespace vorn::accounts {

namespace {

using nlohmann::json;

// These names drive the duplicate check and the missing-field check. The writer and the field
// readers spell them out again, so a rename has to reach all of them.
constexpr std::array<std::string_view, 4> FIELDS { "steamid64", "securecode", "device_id", "created_at" };
constexpr std::string_view RECORD_NAME = "struct StoredCredentials";

// What a value is, in the words of the reader's error texts. Only its kind: a value of the
// record may be the security code, and these texts reach the page and its console.
std::string_view describe(json const& value)
{
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "boolean";
    case json::value_t::number_unsigned:
    case json::value_t::number_integer:
        return "integer";
    case json::value_t::number_float:
        return "floating point";
    case json::value_t::string:
        return "string";
    case json::value_t::array:
        return "sequence";
    default:
        return "map";
    }
}

// Where the reader stopped, without the text it had read there.
std::string position_of(std::string_view text, std::size_t byte)
{
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < byte; ++i) {
        if (i < text.size() && text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + " column " + std::to_string(column);
}

tl::unexpected<Error> invalid_type(json const& value, std::string_view expected)
{
    return make_error(ErrorCode::InvalidArgument, "invalid type: " + std::string(describe(value)) + ", expected " + std::string(expected));
}

// The field must be known to exist, because at() throws on an absent key and nothing here catches
// it. The missing-field loop in the parser sees to that; the same holds for seconds_field.
Result<std::string> text_field(json const& object, std::string_view name)
{
    auto const& value = object.at(std::string(name));
    if (!value.is_string())
        return invalid_type(value, "a string");
    return value.get<std::string>();
}

Result<std::uint64_t> seconds_field(json const& object)
{
    auto const& value = object.at("created_at");
    // The JSON library stores a non-negative integer it parsed as unsigned and a negative one as
    // signed. An integer too large for 64 bits becomes a floating-point number, so
    // 18446744073709551616 ends at the type error below.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= 0)
            return static_cast<std::uint64_t>(number);
        return make_error(ErrorCode::InvalidArgument, "invalid value: negative integer, expected u64");
    }
    return invalid_type(value, "u64");
}

}

Result<std::string> serialize_stored_credentials(StoredCredentials const& record)
{
    // The ordered variant keeps the order of insertion; plain json would sort the keys and put
    // created_at first.
    nlohmann::ordered_json object;
    object["steamid64"] = record.steamid64;
    object["securecode"] = record.securecode;
    object["device_id"] = record.device_id;
    object["created_at"] = record.created_at;
    try {
        return object.dump();
    } catch (json::exception const&) {
        // The writer's own text would quote a byte of the field, which may be the security code.
        return make_error(ErrorCode::InvalidArgument, "a text field is not valid UTF-8");
    }
}

Result<StoredCredentials> parse_stored_credentials(std::string_view text)
{
    // The JSON reader would skip a byte-order mark; the record's own writer never puts one.
    if (text.starts_with("\xEF\xBB\xBF"))
        return make_error(ErrorCode::InvalidArgument, "expected value at line 1 column 1");
    // Checked before the reader below builds anything of it.
    if (json_nesting(text) == JsonNesting::TooDeep)
        return make_error(ErrorCode::InvalidArgument, "recursion limit exceeded");
    std::optional<std::string> repeated;
    std::array<bool, FIELDS.size()> seen {};
    // The parsed object holds one value per key, so a repeat can only be noticed while reading.
    // Depth 1 is the record's own level: a steamid64 inside an unknown key's object arrives at
    // depth 2 and does not count. Returning true keeps every value.
    auto watch_keys = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth != 1 || event != json::parse_event_t::key)
            return true;
        auto const& key = parsed.get_ref<std::string const&>();
        for (std::size_t i = 0; i < FIELDS.size(); ++i) {
            if (key == FIELDS[i]) {
                if (seen[i] && !repeated)
                    repeated = key;
                seen[i] = true;
            }
        }
        return true;
    };
    json value;
    try {
        value = json::parse(text, watch_keys);
    } catch (json::parse_error const& e) {
        // Text left over after a complete value is told from other errors by the library's wording
        // alone; if that changed, it would be reported as a syntax error. The message itself is
        // not passed on, as it quotes the input.
        bool const trailing = std::string_view(e.what()).find("; expected end of input") != std::string_view::npos;
        return make_error(ErrorCode::InvalidArgument,
            std::string(trailing ? "trailing characters" : "syntax error") + " at " + position_of(text, e.byte));
    } catch (json::exception const&) {
        return make_error(ErrorCode::InvalidArgument, "unreadable JSON");
    }
    if (!value.is_object())
        return invalid_type(value, RECORD_NAME);
    if (repeated)
        return make_error(ErrorCode::InvalidArgument, "duplicate field `" + *repeated + "`");
    for (auto field : FIELDS) {
        if (!value.contains(std::string(field)))
            return make_error(ErrorCode::InvalidArgument, "missing field `" + std::string(field) + "`");
    }
    StoredCredentials record;
    auto steamid64 = text_field(value, "steamid64");
    if (!steamid64)
        return tl::unexpected(steamid64.error());
    auto securecode = text_field(value, "securecode");
    if (!securecode)
        return tl::unexpected(securecode.error());
    auto device_id = text_field(value, "device_id");
    if (!device_id)
        return tl::unexpected(device_id.error());
    auto created_at = seconds_field(value);
    if (!created_at)
        return tl::unexpected(created_at.error());
    return StoredCredentials { std::move(*steamid64), std::move(*securecode), std::move(*device_id), *created_at };
}

}
