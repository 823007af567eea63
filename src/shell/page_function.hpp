#pragma once

// A function of a page, as the shell hands it to the web view: the arguments travel as one JSON
// text, which carries any text unchanged (a U+0000 too), and the body starts by taking them back
// as its local variables.
//
//   auto function = page_function("form.action = action;", { { "action", url } });
//   // function->body:      "var { action } = JSON.parse(vornArguments);\nform.action = action;"
//   // function->arguments: {"action":"https://…"}, the value of the one parameter vornArguments

#include "common/error.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vorn::shell {

// The name of the function's one parameter.
inline constexpr std::string_view PAGE_FUNCTION_PARAMETER = "vornArguments";

struct PageFunction {
    std::string body;
    std::string arguments;
};

// `arguments` is an object whose names are plain script identifiers; texts that are not UTF-8
// arrive with U+FFFD in place of each bad sequence.
[[nodiscard]] Result<PageFunction> page_function(std::string_view body, nlohmann::json const& arguments);

}
