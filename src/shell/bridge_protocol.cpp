/*
 * Translates between the page's JSON texts and the shell's types. An incoming message has its lone
 * surrogate escapes repaired, is parsed under a nesting limit, and is then checked field by field
 * into a BridgeMessage. A command's result goes back as an envelope with an ok flag. Comparing the
 * key and splitting a service name are separate steps left to the caller; parsing does neither.
 */
#include "shell/bridge_protocol.hpp"

#include "common/limited_json.hpp"

namespace vorn::shell {

namespace {

// Reads the four hex digits that start at the given index, or gives nothing if the text ends early
// or a character is not a digit. "d800" builds up as 13, 216, 3456, 55296, which is 0xD800.
std::optional<unsigned> hex_quad(std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        char c = text[i];
        unsigned digit = c >= '0' && c <= '9' ? unsigned(c - '0')
            : c >= 'a' && c <= 'f'            ? unsigned(c - 'a' + 10)
            : c >= 'A' && c <= 'F'            ? unsigned(c - 'A' + 10)
                                              : 16U;
        if (digit == 16U)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The page's JSON.stringify writes a lone UTF-16 surrogate as an escape ("\ud800") that no UTF-8
// text can hold, and the JSON parser refuses the whole message for it. Such an escape becomes
// U+FFFD, as invalid UTF-8 does elsewhere; pairs stay. Outside strings a backslash is invalid
// JSON anyway, so each one starts an escape.
std::string replace_lone_surrogates(std::string_view text)
{
    std::string out;
    // The output is as long as the input, because the replacement escape has six characters like
    // the one it replaces.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A backslash at the very end is copied as it is, and the parser then rejects the message.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i++];
            continue;
        }
        auto unit = text[i + 1] == 'u' ? hex_quad(text, i + 2) : std::nullopt;
        if (!unit) {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        // hex_quad succeeded, so at least six characters remain and substr cannot throw here. A
        // full pair is two escapes, twelve characters.
        if (is_high_surrogate(*unit) && text.substr(i + 6, 2) == "\\u") {
            if (auto next = hex_quad(text, i + 8); next && is_low_surrogate(*next)) {
                out.append(text.substr(i, 12));
                i += 12;
                continue;
            }
        }
        if (is_high_surrogate(*unit) || is_low_surrogate(*unit))
            out += "\\ufffd";
        else
            out.append(text.substr(i, 6));
        i += 6;
    }
    return out;
}

}

Result<BridgeMessage> parse_bridge_message(std::string_view text)
{
    auto parsed = parse_json_limited(replace_lone_surrogates(text));
    if (!parsed || !parsed->is_object())
        return make_error(ErrorCode::InvalidArgument, "bridge message is not a JSON object");
    auto& json = *parsed;
    auto key = json.find("key");
    auto cmd = json.find("cmd");
    if (key == json.end() || !key->is_string() || cmd == json.end() || !cmd->is_string())
        return make_error(ErrorCode::InvalidArgument, "bridge message lacks key or cmd");
    // The strings are moved out of the parsed object; the other members stay intact for the
    // lookups below. Without bytes or args the arguments are an empty object.
    BridgeMessage message { std::move(key->get_ref<std::string&>()), std::move(cmd->get_ref<std::string&>()), nlohmann::json::object() };
    // When a message has both members, bytes wins and args is ignored.
    if (auto bytes = json.find("bytes"); bytes != json.end()) {
        if (!bytes->is_array())
            return make_error(ErrorCode::InvalidArgument, "bridge message bytes are not an array");
        std::vector<std::uint8_t> body;
        body.reserve(bytes->size());
        for (auto const& b : *bytes) {
            // The parser stores non-negative integers as unsigned, so -1 and 1.0 fail the type
            // test and 256 fails the range test.
            if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255)
                return make_error(ErrorCode::InvalidArgument, "bridge message bytes are not bytes");
            body.push_back(static_cast<std::uint8_t>(b.get<std::uint64_t>()));
        }
        message.args = std::move(body);
    } else if (auto args = json.find("args"); args != json.end()) {
        message.args = std::move(*args);
    }
    return message;
}

std::string reply_envelope(CommandResult const& result)
{
    // The ordered type keeps "ok" first; the default one would sort "error" ahead of it.
    nlohmann::ordered_json envelope;
    if (result) {
        envelope["ok"] = true;
        envelope["value"] = *result;
    } else {
        envelope["ok"] = false;
        envelope["error"] = result.error().message;
    }
    // Texts from commands may hold invalid UTF-8 (a server's name); replace rather than fail.
    return envelope.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool bridge_key_matches(std::string_view expected, std::string_view received)
{
    // Length counts as a difference of its own, since the loop covers only the expected length and
    // would find "abcdef" equal to "abcde".
    unsigned char diff = expected.size() == received.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        unsigned char r = i < received.size() ? static_cast<unsigned char>(received[i]) : 0;
        // Differences are only added, and the loop does not stop at the first one, so its length
        // does not show where the texts part.
        diff |= static_cast<unsigned char>(static_cast<unsigned char>(expected[i]) ^ r);
    }
    return diff == 0;
}

std::optional<ServiceKey> parse_service_key(std::string_view cmd)
{
    constexpr std::string_view PREFIX = "plugin:";
    if (!cmd.starts_with(PREFIX))
        return std::nullopt;
    auto rest = cmd.substr(PREFIX.size());
    auto bar = rest.find('|');
    // Both halves must be non-empty. The split is at the first bar, so "plugin:a|b|c" gives group
    // "a" and command "b|c".
    if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size())
        return std::nullopt;
    return ServiceKey { std::string(rest.substr(0, bar)), std::string(rest.substr(bar + 1)) };
}

}
