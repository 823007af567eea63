/*
 * Chooses the media type of an answer from the requested path and the first bytes of the content.
 * An "svg" extension wins outright, then an HTML-like start, then the extension table. The
 * sniffing step is what turns a page shell sent for a missing script into text/html. The returned
 * views point at string literals, so they stay valid for the whole run.
 */
#include "assets/media_type.hpp"

#include <array>
#include <utility>

namespace vorn::assets {

namespace {

// The order is free because a match also needs a terminator: for "<body>" the byte after "<B" is
// 'o', so the search goes on to "<BODY".
constexpr std::array k_html_patterns = {
    std::string_view("<!DOCTYPE HTML"),
    std::string_view("<HTML"),
    std::string_view("<HEAD"),
    std::string_view("<SCRIPT"),
    std::string_view("<IFRAME"),
    std::string_view("<H1"),
    std::string_view("<DIV"),
    std::string_view("<FONT"),
    std::string_view("<TABLE"),
    std::string_view("<A"),
    std::string_view("<STYLE"),
    std::string_view("<TITLE"),
    std::string_view("<B"),
    std::string_view("<BODY"),
    std::string_view("<BR"),
    std::string_view("<P"),
    std::string_view("<!--"),
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> k_extensions = { {
    { "html", "text/html" },
    { "htm", "text/html" },
    { "js", "text/javascript" },
    { "mjs", "text/javascript" },
    { "css", "text/css" },
    { "json", "application/json" },
    { "svg", "image/svg+xml" },
    { "ico", "image/vnd.microsoft.icon" },
    { "png", "image/png" },
    { "jpg", "image/jpeg" },
    { "jpeg", "image/jpeg" },
    { "gif", "image/gif" },
    { "webp", "image/webp" },
    { "woff2", "font/woff2" },
    { "txt", "text/plain" },
    { "wasm", "application/wasm" },
} };

// Changes ASCII letters only, whatever the locale; bytes of a UTF-8 sequence pass through as they
// are.
constexpr char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The vertical tab, 0x0B, is not in the set, so "\v<html>" does not sniff as HTML.
bool is_sniff_whitespace(std::uint8_t byte)
{
    return byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

std::string_view extension_of(std::string_view path)
{
    // Only the last segment is searched for a dot: "/v1.2/readme" has no extension, and
    // "/a.tar.gz" has "gz".
    auto name = path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view {} : name.substr(dot + 1);
}

}

bool sniffs_as_html(std::span<const std::uint8_t> bytes)
{
    std::size_t start = 0;
    while (start < bytes.size() && is_sniff_whitespace(bytes[start]))
        ++start;
    // `start` is at most the size, so empty or all-blank input gives an empty view that matches
    // nothing.
    std::string_view text(reinterpret_cast<char const*>(bytes.data()) + start, bytes.size() - start);
    for (auto pattern : k_html_patterns) {
        // A text of exactly the pattern's length is refused too, since the terminator read below
        // needs one more byte.
        if (text.size() <= pattern.size() || !equals_ignoring_case(text.substr(0, pattern.size()), pattern))
            continue;
        auto terminator = text[pattern.size()];
        if (terminator == ' ' || terminator == '>')
            return true;
    }
    return false;
}

std::string_view media_type_for_path(std::string_view path)
{
    auto extension = extension_of(path);
    if (extension.empty())
        return "text/html";
    for (auto const& [name, type] : k_extensions) {
        if (equals_ignoring_case(extension, name))
            return type;
    }
    return "application/octet-stream";
}

std::string_view answer_media_type(std::string_view requested_path, std::span<const std::uint8_t> bytes)
{
    // Tested before sniffing, so an icon request answered by the page shell keeps its image type.
    if (equals_ignoring_case(extension_of(requested_path), "svg"))
        return "image/svg+xml";
    if (sniffs_as_html(bytes))
        return "text/html";
    return media_type_for_path(requested_path);
}

}
