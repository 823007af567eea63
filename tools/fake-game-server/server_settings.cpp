/*
 * Turns textual key and value pairs into a ServerSettings. Command-line flags reach apply_setting
 * directly, while apply_settings_file reduces each member of a JSON object to text and calls the
 * same function, so both sources share one set of parsers and limits. The table in keys() maps a
 * key to its setter and help text, and settings_help() prints from that table too. Settings take
 * effect in the order they are applied, so a later value for the same key replaces an earlier one.
 */
#include "server_settings.hpp"

#include "common/limited_json.hpp"

#include <charconv>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

namespace vorn::fake {

namespace {

// Accepts plain decimal digits up to and including maximum. The whole text must be used: "12x"
// stops at the x and is refused, as are an empty value, a sign, a leading blank and a number too
// big for unsigned long.
Result<unsigned long> parse_number(std::string_view key, std::string_view value, unsigned long maximum)
{
    unsigned long number = 0;
    auto const* end = value.data() + value.size();
    auto const [rest, error] = std::from_chars(value.data(), end, number);
    if (value.empty() || error != std::errc {} || rest != end || number > maximum)
        return make_error(ErrorCode::InvalidArgument, std::string(key) + ": expected a number from 0 to " + std::to_string(maximum));
    return number;
}

// The limit of 255 makes the narrowing cast lossless; transform passes an error through untouched.
Result<std::uint8_t> parse_byte(std::string_view key, std::string_view value)
{
    return parse_number(key, value, 255).transform([](unsigned long n) { return static_cast<std::uint8_t>(n); });
}

// Matching is exact and case-sensitive, so "True" is refused. A JSON true or false arrives here as
// the same lower-case word.
Result<bool> parse_bool(std::string_view key, std::string_view value)
{
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    return make_error(ErrorCode::InvalidArgument, std::string(key) + ": expected true or false");
}

// The type and environment are single letters, or a byte value for odd servers (0 for Rag Doll Kung Fu).
Result<std::uint8_t> parse_letter(std::string_view key, std::string_view value)
{
    // One character that is not a digit stands for its own code, so "d" gives 100. A single digit
    // is read as a number instead: "0" gives 0, not 48.
    if (value.size() == 1 && (value[0] < '0' || value[0] > '9'))
        return static_cast<std::uint8_t>(value[0]);
    return parse_byte(key, value);
}

// Writes the field only on success, so a refused value leaves the previous one in place. T is
// deduced from both arguments, so the result must hold exactly the field's type; this is why wider
// numbers are cast with transform before they get here.
template<class T>
Result<void> assign(T& field, Result<T> value)
{
    if (!value)
        return tl::unexpected(value.error());
    field = *value;
    return {};
}

using Setter = std::function<Result<void>(ServerSettings&, std::string_view key, std::string_view value)>;

// The setter receives the key as well, so that its error messages can name the setting.
struct Key {
    Setter set;
    char const* help;
};

// The transparent std::less<> lets apply_setting look up a string_view without building a
// std::string. The map is sorted, which also fixes the order of the help text.
std::map<std::string, Key, std::less<>> const& keys()
{
    // Built once, on the first call, and shared by later calls. A new setting needs just an entry
    // here to work on the command line, in a file and in the help.
    static const std::map<std::string, Key, std::less<>> table {
        { "name", { [](auto& s, auto, auto v) -> Result<void> { s.server.info.name = v; return {}; }, "server name" } },
        { "map", { [](auto& s, auto, auto v) -> Result<void> { s.server.info.map = v; return {}; }, "current map" } },
        { "folder", { [](auto& s, auto, auto v) -> Result<void> { s.server.info.folder = v; return {}; }, "game folder" } },
        { "game", { [](auto& s, auto, auto v) -> Result<void> { s.server.info.game = v; return {}; }, "game description" } },
        { "version", { [](auto& s, auto, auto v) -> Result<void> { s.server.info.version = v; return {}; }, "game version" } },
        { "protocol", { [](auto& s, auto k, auto v) { return assign(s.server.info.protocol, parse_byte(k, v)); }, "protocol byte" } },
        { "app_id", { [](auto& s, auto k, auto v) {
                         // The limit is the largest 16-bit value, so the cast cannot wrap.
                         return assign(s.server.info.app_id, parse_number(k, v, 65535).transform([](unsigned long n) { return static_cast<std::uint16_t>(n); }));
                     },
                        "application id" } },
        { "players", { [](auto& s, auto k, auto v) { return assign(s.server.info.players, parse_byte(k, v)); }, "player count byte" } },
        { "max_players", { [](auto& s, auto k, auto v) { return assign(s.server.info.max_players, parse_byte(k, v)); }, "maximum players byte" } },
        { "bots", { [](auto& s, auto k, auto v) { return assign(s.server.info.bots, parse_byte(k, v)); }, "bot count byte" } },
        { "type", { [](auto& s, auto k, auto v) { return assign(s.server.info.server_type, parse_letter(k, v)); }, "server type: d, l, p or a byte value" } },
        { "environment", { [](auto& s, auto k, auto v) { return assign(s.server.info.environment, parse_letter(k, v)); }, "environment: l, w, m, o or a byte value" } },
        { "password", { [](auto& s, auto k, auto v) { return assign(s.server.info.password, parse_bool(k, v)); }, "true when a password is set" } },
        { "vac", { [](auto& s, auto k, auto v) { return assign(s.server.info.vac, parse_bool(k, v)); }, "true when VAC is on" } },
        { "challenge", { [](auto& s, auto k, auto v) -> Result<void> {
                            if (v == "off")
                                s.server.challenge = ChallengeMode::Off;
                            else if (v == "required")
                                s.server.challenge = ChallengeMode::Required;
                            else if (v == "always")
                                s.server.challenge = ChallengeMode::Always;
                            else
                                return make_error(ErrorCode::InvalidArgument, std::string(k) + ": expected off, required or always");
                            return {};
                        },
                           "off, required (random challenge per client) or always (a challenge for every request)" } },
        { "challenge_hex", { [](auto& s, auto k, auto v) -> Result<void> {
                                // Blanks between digits are allowed, so "0A 0B 0C 0D" and
                                // "0a0b0c0d" both give 10, 11, 12, 13.
                                const auto bytes = parse_hex(v);
                                if (!bytes || bytes->size() != 4)
                                    return make_error(ErrorCode::InvalidArgument, std::string(k) + ": expected 4 bytes of hex");
                                // Does not turn challenges on; the challenge setting must also be
                                // required or always for these bytes to be sent. In the always
                                // mode each request then gets the same bytes.
                                s.server.fixed_challenge = ChallengeBytes { (*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3] };
                                return {};
                            },
                               "a fixed challenge instead of random ones" } },
        { "reply", { [](auto& s, auto k, auto v) -> Result<void> {
                        // Replay is not offered by name because it needs data; replay_hex selects
                        // it. The string_view keys point at literals, which outlive the map.
                        static const std::map<std::string_view, ReplyKind> kinds { { "info", ReplyKind::Info }, { "silent", ReplyKind::Silent },
                            { "oversize", ReplyKind::Oversize }, { "short", ReplyKind::Short }, { "wrong-type", ReplyKind::WrongType },
                            { "echo", ReplyKind::Echo } };
                        const auto found = kinds.find(v);
                        if (found == kinds.end())
                            return make_error(ErrorCode::InvalidArgument, std::string(k) + ": expected info, silent, oversize, short, wrong-type or echo");
                        s.server.reply = found->second;
                        return {};
                    },
                       "info, silent, oversize, short, wrong-type or echo" } },
        { "replay_hex", { [](auto& s, auto k, auto v) -> Result<void> {
                             auto bytes = parse_hex(v);
                             if (!bytes)
                                 return make_error(ErrorCode::InvalidArgument, std::string(k) + ": expected hex digits");
                             s.server.replay = std::move(*bytes);
                             // Selects the reply kind too, so no separate reply setting is needed.
                             // If both are given, the one applied last decides the kind.
                             s.server.reply = ReplyKind::Replay;
                             return {};
                         },
                            "reply with this recorded datagram (hex)" } },
        { "oversize_bytes", { [](auto& s, auto k, auto v) {
                                 // 65507 is the largest UDP payload over IPv4: 65535 less 20 bytes
                                 // of IP header and 8 of UDP header.
                                 return assign(s.server.oversize_bytes, parse_number(k, v, 65507).transform([](unsigned long n) { return static_cast<std::size_t>(n); }));
                             },
                                "length of the oversize reply (default 1401)" } },
        { "wrong_type", { [](auto& s, auto k, auto v) { return assign(s.server.wrong_type, parse_byte(k, v)); }, "type byte of the wrong-type reply (default 109, 0x6D)" } },
        { "other_socket", { [](auto& s, auto k, auto v) { return assign(s.server.reply_from_other_socket, parse_bool(k, v)); }, "true to reply from a second socket" } },
        { "port", { [](auto& s, auto k, auto v) {
                       return assign(s.server.port, parse_number(k, v, 65535).transform([](unsigned long n) { return static_cast<std::uint16_t>(n); }));
                   },
                      "UDP port on 127.0.0.1 (0 or absent: any free port)" } },
        { "lifetime_seconds", { [](auto& s, auto k, auto v) {
                                   // The upper limit is one day.
                                   return assign(s.lifetime_seconds, parse_number(k, v, 86400).transform([](unsigned long n) { return static_cast<unsigned>(n); }));
                               },
                                  "exit after this many seconds (0: run until SIGTERM)" } },
    };
    return table;
}

}

// Keys are matched as spelled in the table, with underscores; the command line converts
// "--max-players" to "max_players" before calling. On failure the settings stay as they were.
Result<void> apply_setting(ServerSettings& settings, std::string_view key, std::string_view value)
{
    auto const found = keys().find(key);
    if (found == keys().end())
        return make_error(ErrorCode::InvalidArgument, "unknown setting: " + std::string(key));
    return found->second.set(settings, key, value);
}

Result<void> apply_settings_file(ServerSettings& settings, std::string const& path)
{
    std::ifstream file(path);
    if (!file)
        return make_error(ErrorCode::Io, "cannot read " + path);
    std::string const contents { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    if (file.bad())
        return make_error(ErrorCode::Io, "cannot read " + path);
    auto const json = parse_json_limited(contents);
    if (!json)
        return make_error(ErrorCode::InvalidArgument, path + ": " + json.error().message);
    if (!json->is_object())
        return make_error(ErrorCode::InvalidArgument, path + ": expected one JSON object");
    // Stops at the first refused member and returns its error; members applied before it remain in
    // settings.
    for (auto const& [key, value] : json->items()) {
        // Strings are taken without their quotes, other values as JSON text, so 3 and "3" both
        // become the text 3. A fraction such as 2.5 becomes "2.5", which the number parser refuses
        // at the dot.
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        if (auto set = apply_setting(settings, key, text); !set)
            return set;
    }
    return {};
}

// Shows keys in their command-line form, with hyphens for underscores.
std::string settings_help()
{
    std::string help;
    for (auto const& [key, entry] : keys()) {
        std::string flag = "--" + key;
        for (char& c : flag)
            if (c == '_')
                c = '-';
        // Pads to column 20: "--app-id" has 8 characters and gets 12 spaces. The size test keeps
        // the unsigned subtraction from wrapping and leaves at least one space after a longer
        // flag.
        help += "  " + flag + std::string(flag.size() < 20 ? 20 - flag.size() : 1, ' ') + entry.help + "\n";
    }
    return help;
}

}
