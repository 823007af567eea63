#include "commands/arguments.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace vorn::commands {

namespace {

// Shortest digits that read back as the same number, never in exponent form, and always with a
// decimal point: 1e21 reads "1000000000000000000000.0", 27015.0 reads "27015.0".
std::string describe_float(double value)
{
    char digits[400];
    auto [end, failed] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (failed != std::errc {})
        return std::to_string(value);
    std::string text(digits, end);
    if (std::isfinite(value) && text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::string describe_found(nlohmann::json const& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer:
        return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case nlohmann::json::value_t::number_unsigned:
        return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case nlohmann::json::value_t::number_float:
        return "floating point `" + describe_float(value.get<double>()) + "`";
    case nlohmann::json::value_t::array:
        return "sequence";
    case nlohmann::json::value_t::object:
        return "map";
    default:
        return "unsupported value";
    }
}

tl::unexpected<Error> invalid(std::string_view key, std::string_view command, std::string const& cause)
{
    return make_error(ErrorCode::InvalidArgument,
        "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + cause);
}

}

Result<std::string> string_argument(std::string_view command, std::string_view key, shell::CallArguments const& args)
{
    auto const* object = std::get_if<nlohmann::json>(&args);
    if (!object)
        return invalid(key, command,
            "command " + std::string(command) + " expected a value for key " + std::string(key) + " but the IPC call used a bytes payload");
    auto const found = object->is_object() ? object->find(key) : object->end();
    if (!object->is_object() || found == object->end())
        return invalid(key, command, "command " + std::string(command) + " missing required key " + std::string(key));
    if (!found->is_string())
        return invalid(key, command, "invalid type: " + describe_found(*found) + ", expected a string");
    return found->get<std::string>();
}

}
