// Reads one JSON string per line and prints, per line, {"href": ...} for a URL that parses or
// {"failure": ...} for one that does not, so a script can set the parser beside another one.

#include "common/url/url.hpp"

#include <exception>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

int main()
try {
    std::string line;
    while (std::getline(std::cin, line)) {
        auto input = nlohmann::json::parse(line, nullptr, false);
        if (!input.is_string()) {
            std::cerr << "not a JSON string: " << line << '\n';
            return 2;
        }
        auto url = vorn::url::parse_url(input.get<std::string>());
        nlohmann::json answer = url ? nlohmann::json { { "href", url->serialize() } } : nlohmann::json { { "failure", url.error().message } };
        std::cout << answer.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) << '\n';
    }
    return 0;
} catch (std::exception const& e) {
    std::cerr << e.what() << '\n';
    return 2;
}
