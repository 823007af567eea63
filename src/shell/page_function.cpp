/*
 * Turns a JSON object into the text of a script function: the checked names go into a
 * destructuring line ahead of the body, while the values travel only in the JSON text.
 */
#include "shell/page_function.hpp"

#include <algorithm>

namespace vorn::shell {

namespace {

// The names become part of the body, so they are held to what a parameter may be called.
bool is_identifier(std::string_view name)
{
    auto is_start = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; };
    return !name.empty() && is_start(name.front())
        && std::all_of(name.begin() + 1, name.end(), [&](char c) { return is_start(c) || (c >= '0' && c <= '9'); });
}

}

Result<PageFunction> page_function(std::string_view body, nlohmann::json const& arguments)
{
    if (!arguments.is_object())
        return make_error(ErrorCode::InvalidArgument, "page function arguments must be an object");
    std::string names;
    // nlohmann::json keeps its keys sorted, so uid and action come out as "action, uid". An empty
    // object leaves `names` empty, and the body then gets no first line.
    for (auto const& [name, value] : arguments.items()) {
        if (!is_identifier(name))
            return make_error(ErrorCode::InvalidArgument, "page function argument names must be identifiers");
        names += (names.empty() ? "" : ", ") + name;
    }
    PageFunction function;
    if (!names.empty())
        function.body = "var { " + names + " } = JSON.parse(" + std::string(PAGE_FUNCTION_PARAMETER) + ");\n";
    function.body += body;
    // With the default strict handler, dump would throw on text that is not UTF-8.
    function.arguments = arguments.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return function;
}

}
