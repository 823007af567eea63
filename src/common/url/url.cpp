/*
 * Parses an absolute URL into its components and writes them back as normalized text. The input is
 * decoded to code points, trimmed and stripped of tabs and line breaks, then walked by a state
 * machine that fills in the record one component at a time and stops at the first error.
 * Components are percent-encoded while parsing, so serializing only joins them with their
 * delimiters. There is no base URL, so relative input fails.
 */
#include "common/url/url.hpp"

#include "common/url/host.hpp"
#include "common/url/percent_encoding.hpp"
#include "common/utf8.hpp"

namespace vorn::url {

namespace {

// Lies above U+10FFFF, the last Unicode code point, so it cannot be mistaken for a character. The
// encoder would escape it like any non-ASCII value, so states test for it before appending.
constexpr char32_t END = 0xFFFFFFFF;

enum class State {
    SchemeStart,
    Scheme,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    PathOrAuthority,
    Authority,
    Host,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
};

bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
char32_t ascii_lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// "file" is special but has no default port, so it gets nullopt like an unknown scheme.
std::optional<std::uint16_t> default_port(std::string_view scheme)
{
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    return std::nullopt;
}

bool is_special_scheme(std::string_view scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" || scheme == "file";
}

// Takes both spellings, "C:" and "C|"; the path state rewrites the second to the first, which is
// the only one the normalized check accepts.
bool is_windows_drive_letter(std::u32string_view s) { return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|'); }

bool is_normalized_windows_drive_letter(std::string_view s)
{
    return s.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

// Only `a` is folded, so `b` must already be lower-case.
bool equals_ascii_case_insensitive(std::u32string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != static_cast<unsigned char>(b[i]))
            return false;
    }
    return true;
}

bool is_single_dot(std::u32string_view s) { return s == U"." || equals_ascii_case_insensitive(s, "%2e"); }

// Dots may be escaped in either or both places and in either case, so "%2E." climbs a level just
// as ".." does.
bool is_double_dot(std::u32string_view s)
{
    return s == U".." || equals_ascii_case_insensitive(s, ".%2e") || equals_ascii_case_insensitive(s, "%2e.")
        || equals_ascii_case_insensitive(s, "%2e%2e");
}

std::u32string trimmed_input(std::string_view input)
{
    auto points = decode_utf8(input);
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && points[begin] <= 0x20)
        ++begin;
    // Input made up only of blanks ends with begin == end and yields an empty string, which the
    // parser rejects in its first state.
    while (end > begin && points[end - 1] <= 0x20)
        --end;
    std::u32string out;
    out.reserve(end - begin);
    for (auto i = begin; i < end; ++i) {
        if (points[i] != '\t' && points[i] != '\n' && points[i] != '\r')
            out.push_back(points[i]);
    }
    return out;
}

tl::unexpected<Error> invalid(char const* text) { return make_error(ErrorCode::InvalidArgument, text); }

// Good for one run: the result is moved out of m_url at the end.
class Parser {
public:
    explicit Parser(std::u32string input)
        : m_input(std::move(input))
    {
    }

    Result<Url> run();

private:
    char32_t at(std::size_t i) const { return i < m_input.size() ? m_input[i] : END; }
    // Looks at the character after the current one. Reading past the end yields END, so no bounds
    // check is needed.
    bool remaining_starts_with(char32_t c) const { return at(m_pointer + 1) == c; }
    void shorten_path();

    std::u32string m_input;
    // The loop in run() advances this after each state. A state that steps it back by one hands
    // the same character to the next state.
    std::size_t m_pointer { 0 };
    Url m_url;
};

void Parser::shorten_path()
{
    auto& path = m_url.path;
    if (m_url.scheme == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path[0]))
        return;
    if (!path.empty())
        path.pop_back();
}

Result<Url> Parser::run()
{
    auto state = State::SchemeStart;
    // Shared by the states, so each clears it before handing over, save where a file host turns
    // out to be a drive letter.
    std::u32string buffer;
    bool at_sign_seen = false;
    bool inside_brackets = false;
    bool password_token_seen = false;
    bool special = false;

    // The pointer runs one past the end so every state sees the end of input once.
    for (m_pointer = 0;; ++m_pointer) {
        char32_t c = at(m_pointer);
        switch (state) {
        case State::SchemeStart:
            if (is_ascii_alpha(c)) {
                buffer.push_back(ascii_lower(c));
                state = State::Scheme;
            } else {
                return invalid("relative URL without a base");
            }
            break;
        case State::Scheme:
            if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
                buffer.push_back(ascii_lower(c));
            } else if (c == ':') {
                m_url.scheme = encode_utf8(buffer);
                // Fixed from here on. It decides whether a backslash counts as a slash, whether an
                // empty host is an error, and which host and query rules apply.
                special = is_special_scheme(m_url.scheme);
                buffer.clear();
                if (m_url.scheme == "file") {
                    state = State::File;
                } else if (special) {
                    state = State::SpecialAuthoritySlashes;
                } else if (remaining_starts_with('/')) {
                    state = State::PathOrAuthority;
                    // Skips the slash just seen, so the next state looks at what follows it: a
                    // second slash starts an authority, anything else a path.
                    ++m_pointer;
                } else {
                    m_url.has_opaque_path = true;
                    state = State::OpaquePath;
                }
            } else {
                return invalid("relative URL without a base");
            }
            break;
        case State::SpecialAuthoritySlashes:
            if (c == '/' && remaining_starts_with('/')) {
                state = State::SpecialAuthorityIgnoreSlashes;
                ++m_pointer;
            } else {
                state = State::SpecialAuthorityIgnoreSlashes;
                --m_pointer;
            }
            break;
        case State::SpecialAuthorityIgnoreSlashes:
            if (c != '/' && c != '\\') {
                state = State::Authority;
                --m_pointer;
            }
            break;
        case State::PathOrAuthority:
            if (c == '/') {
                state = State::Authority;
            } else {
                state = State::Path;
                --m_pointer;
            }
            break;
        case State::Authority:
            if (c == '@') {
                if (at_sign_seen)
                    buffer.insert(0, U"%40");
                at_sign_seen = true;
                for (auto point : buffer) {
                    // Only the first colon separates name from password; later ones are escaped,
                    // so "u:p:q@h" has the password "p%3Aq". The flag outlives the buffer, so text
                    // after a further "@" still goes to the password.
                    if (point == ':' && !password_token_seen) {
                        password_token_seen = true;
                        continue;
                    }
                    append_percent_encoded(password_token_seen ? m_url.password : m_url.username, point, EncodeSet::Userinfo);
                }
                buffer.clear();
            } else if (c == END || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
                if (at_sign_seen && buffer.empty())
                    return invalid("empty host");
                m_pointer -= buffer.size() + 1;
                buffer.clear();
                state = State::Host;
            } else {
                buffer.push_back(c);
            }
            break;
        case State::Host:
            // Colons inside brackets are part of an IPv6 address: in "[::1]:80" only the last one
            // starts the port.
            if (c == ':' && !inside_brackets) {
                if (buffer.empty())
                    return invalid("empty host");
                auto host = parse_host(buffer, special ? HostKind::Special : HostKind::Opaque);
                if (!host)
                    return tl::unexpected(host.error());
                m_url.host = std::move(*host);
                buffer.clear();
                state = State::Port;
            } else if (c == END || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
                // Path start must see the delimiter again, since it may open a query or fragment.
                --m_pointer;
                if (special && buffer.empty())
                    return invalid("empty host");
                auto host = parse_host(buffer, special ? HostKind::Special : HostKind::Opaque);
                if (!host)
                    return tl::unexpected(host.error());
                m_url.host = std::move(*host);
                buffer.clear();
                state = State::PathStart;
            } else {
                if (c == '[')
                    inside_brackets = true;
                if (c == ']')
                    inside_brackets = false;
                buffer.push_back(c);
            }
            break;
        case State::Port:
            if (is_ascii_digit(c)) {
                buffer.push_back(c);
            } else if (c == END || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
                if (!buffer.empty()) {
                    std::uint32_t port = 0;
                    for (auto digit : buffer) {
                        port = port * 10 + (digit - '0');
                        // Checked after every digit, so the value never exceeds 655359 and cannot
                        // overflow however many digits follow.
                        if (port > 65535)
                            return invalid("invalid port number");
                    }
                    if (default_port(m_url.scheme) == port)
                        m_url.port.reset();
                    else
                        m_url.port = static_cast<std::uint16_t>(port);
                    buffer.clear();
                }
                state = State::PathStart;
                --m_pointer;
            } else {
                return invalid("invalid port number");
            }
            break;
        case State::File:
            m_url.host = "";
            if (c == '/' || c == '\\') {
                state = State::FileSlash;
            } else {
                state = State::Path;
                --m_pointer;
            }
            break;
        case State::FileSlash:
            if (c == '/' || c == '\\') {
                state = State::FileHost;
            } else {
                state = State::Path;
                --m_pointer;
            }
            break;
        case State::FileHost:
            if (c == END || c == '/' || c == '\\' || c == '?' || c == '#') {
                --m_pointer;
                if (is_windows_drive_letter(buffer)) {
                    // "file://C:/x": the letter belongs to the path, which the buffer now starts.
                    state = State::Path;
                } else if (buffer.empty()) {
                    m_url.host = "";
                    state = State::PathStart;
                } else {
                    auto host = parse_host(buffer, HostKind::Special);
                    if (!host)
                        return tl::unexpected(host.error());
                    m_url.host = *host == "localhost" ? "" : std::move(*host);
                    buffer.clear();
                    state = State::PathStart;
                }
            } else {
                buffer.push_back(c);
            }
            break;
        case State::PathStart:
            if (special) {
                state = State::Path;
                if (c != '/' && c != '\\')
                    --m_pointer;
            } else if (c == '?') {
                m_url.query = "";
                state = State::Query;
            } else if (c == '#') {
                m_url.fragment = "";
                state = State::Fragment;
            } else if (c != END) {
                state = State::Path;
                if (c != '/')
                    --m_pointer;
            }
            break;
        case State::Path:
            if (c == END || c == '/' || (special && c == '\\') || c == '?' || c == '#') {
                bool slash = c == '/' || (special && c == '\\');
                // A dot segment at the end leaves an empty segment behind to keep the trailing
                // slash: "/a/b/.." becomes "/a/" and "/a/." becomes "/a/". Before a slash it adds
                // nothing, as the next segment follows anyway.
                if (is_double_dot(buffer)) {
                    shorten_path();
                    if (!slash)
                        m_url.path.emplace_back();
                } else if (is_single_dot(buffer) && !slash) {
                    m_url.path.emplace_back();
                } else if (!is_single_dot(buffer)) {
                    if (m_url.scheme == "file" && m_url.path.empty() && is_windows_drive_letter(buffer))
                        buffer[1] = ':';
                    std::string segment;
                    for (auto point : buffer)
                        append_percent_encoded(segment, point, EncodeSet::Path);
                    m_url.path.push_back(std::move(segment));
                }
                buffer.clear();
                if (c == '?') {
                    m_url.query = "";
                    state = State::Query;
                } else if (c == '#') {
                    m_url.fragment = "";
                    state = State::Fragment;
                }
            } else {
                // Encoded when the segment ends, so a dot segment is still recognised.
                buffer.push_back(c);
            }
            break;
        // Kept as one string, not split into segments, so dots are not resolved: "data:a/../b"
        // stays the same.
        case State::OpaquePath:
            if (c == '?') {
                m_url.query = "";
                state = State::Query;
            } else if (c == '#') {
                m_url.fragment = "";
                state = State::Fragment;
            } else if (c != END) {
                append_percent_encoded(m_url.opaque_path, c, EncodeSet::C0Control);
            }
            break;
        case State::Query:
            if (c == END || c == '#') {
                // The query was set to an empty string by the state that switched here, so
                // dereferencing it is valid; the same holds for the fragment below.
                for (auto point : buffer)
                    append_percent_encoded(*m_url.query, point, special ? EncodeSet::SpecialQuery : EncodeSet::Query);
                buffer.clear();
                if (c == '#') {
                    m_url.fragment = "";
                    state = State::Fragment;
                }
            } else {
                buffer.push_back(c);
            }
            break;
        case State::Fragment:
            // Nothing ends a fragment but the end of input; a further "#" is kept as text.
            if (c != END)
                append_percent_encoded(*m_url.fragment, c, EncodeSet::Fragment);
            break;
        }
        if (c == END && m_pointer >= m_input.size())
            break;
    }
    // m_url is a member, so without the move it would be copied.
    return std::move(m_url);
}

}

bool Url::is_special() const { return is_special_scheme(scheme); }

std::string Url::serialize() const
{
    std::string out = scheme + ":";
    if (host) {
        out += "//";
        // A password without a user name is still written, as ":p@".
        if (!username.empty() || !password.empty()) {
            out += username;
            if (!password.empty())
                out += ":" + password;
            out += "@";
        }
        out += *host;
        if (port)
            out += ":" + std::to_string(*port);
    }
    if (has_opaque_path) {
        out += opaque_path;
    } else {
        if (!host && path.size() > 1 && path[0].empty())
            out += "/.";
        for (auto const& segment : path)
            out += "/" + segment;
    }
    if (query)
        out += "?" + *query;
    if (fragment)
        out += "#" + *fragment;
    return out;
}

Result<Url> parse_url(std::string_view input)
{
    // Counts bytes and comes before decoding, so oversized input is turned down without being
    // expanded to code points.
    if (input.size() > 0xFFFFFFFFu)
        return invalid("URLs more than 4 GB are not supported");
    return Parser(trimmed_input(input)).run();
}

// Drops the parse error and returns unparsable input exactly as given, untrimmed, so the caller
// cannot tell from the result whether parsing succeeded.
std::string serialize_or_keep(std::string_view input)
{
    auto url = parse_url(input);
    return url ? url->serialize() : std::string(input);
}

}
