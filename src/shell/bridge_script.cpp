/*
 * Builds the two document-start scripts by appending to each embedded function expression a call
 * with its values: the key for the page's script, the handler name and answer mark for the relay.
 * Both end with the same four event names, so the two sides meet on the same events.
 */
#include "shell/bridge_script.hpp"

#include "shell_page_sources.hpp"

#include <initializer_list>
#include <nlohmann/json.hpp>

namespace vorn::shell {

namespace {

// A JSON string is also a quoted and escaped JavaScript string, so a quote or line break in a
// value cannot end the literal early. Text that is not valid UTF-8 makes dump() throw.
std::string literal(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

// The scripts are function expressions; their values are handed in as literals, the event names last.
std::string called_with(std::string_view script, std::initializer_list<std::string_view> first)
{
    std::string call = std::string(script) + "(";
    for (auto value : first)
        call += literal(value) + ", ";
    return call + literal(BRIDGE_CALL_EVENT) + ", " + literal(BRIDGE_ANSWER_EVENT) + ", " + literal(BRIDGE_HELLO_EVENT) + ", "
        + literal(BRIDGE_READY_EVENT) + ");\n";
}

}

std::string build_bridge_script(std::string_view bridge_key) { return called_with(BRIDGE_PAGE_SCRIPT, { bridge_key }); }

std::string build_bridge_relay_script() { return called_with(BRIDGE_RELAY_SCRIPT, { BRIDGE_HANDLER_NAME, BRIDGE_ANSWER_MARK }); }

}
