/*
 * Runs the sniffing and the type choice over tables of cases. The texts become byte vectors first,
 * because both functions take bytes. The second table pairs paths with content that need not fit
 * them, which shows which of the two decides.
 */
#include "assets/media_type.hpp"

#include "assets/test_support.hpp"

#include <gtest/gtest.h>

namespace vorn::assets {
namespace {

TEST(MediaType, SniffsHtmlByItsOpeningTag)
{
    struct Case {
        std::string_view bytes;
        bool html;
    };
    // "<b>", "<br>" and "<body " share a prefix and are told apart by the byte after the pattern;
    // "<bx>" fails since 'x' is no terminator. The vertical tab in the last case is not skipped as
    // white space.
    constexpr Case cases[] = {
        { "<!doctype html>\n<html>", true },
        { "<!DOCTYPE HTML>", true },
        { " \t\r\n<html lang=\"en\">", true },
        { "<HEAD>", true },
        { "<script>x</script>", true },
        { "<p>text", true },
        { "<!-- note -->", true },
        { "<b>", true },
        { "<br>", true },
        { "<body ", true },
        // The pattern must end at a space or '>'.
        { "<html", false },
        { "<htmlx>", false },
        { "<bx>", false },
        { "<svg xmlns=\"http://www.w3.org/2000/svg\">", false },
        { "<?xml version=\"1.0\"?>", false },
        { "import{a}from\"./x.js\";", false },
        { "body{margin:0}", false },
        { "{\"a\":1}", false },
        { "", false },
        { "\v<html>", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto bytes = testing::to_bytes(c.bytes);
        EXPECT_EQ(sniffs_as_html(bytes), c.html);
    }
}

TEST(MediaType, ComesFromTheRequestedPath)
{
    struct Case {
        std::string_view path;
        std::string_view bytes;
        std::string_view type;
    };
    // Plays the page shell that answers a path with no file of its own.
    constexpr std::string_view shell = "<!doctype html>\n<html lang=\"en\"></html>";
    // "/favicon.ico" appears twice: shell bytes make it HTML, icon bytes leave it to the
    // extension. The icon's length of 4 is spelled out because a plain literal would end at its
    // first NUL. "/v1.2/readme" has its dot in a folder name only, so it counts as having no
    // extension.
    constexpr Case cases[] = {
        { "", shell, "text/html" },
        { "/index.html", shell, "text/html" },
        { "/settings", shell, "text/html" },
        // A missing script answered by the page shell is HTML, so the browser refuses it as a script.
        { "/assets/missing.js", shell, "text/html" },
        { "/favicon.ico", shell, "text/html" },
        // The icon link's type comes from its extension without sniffing.
        { "/vorn.svg", shell, "image/svg+xml" },
        { "/LOGO.SVG", shell, "image/svg+xml" },
        { "/assets/index-a.js", "import\"./b.js\";", "text/javascript" },
        { "/assets/index-a.css", "body{}", "text/css" },
        { "/data.json", "{}", "application/json" },
        { "/favicon.ico", std::string_view("\x00\x00\x01\x00", 4), "image/vnd.microsoft.icon" },
        { "/notes", "plain words", "text/html" },
        { "/notes.txt", "plain words", "text/plain" },
        { "/archive.tar", "bytes", "application/octet-stream" },
        { "/v1.2/readme", "words", "text/html" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        auto bytes = testing::to_bytes(c.bytes);
        EXPECT_EQ(answer_media_type(c.path, bytes), c.type);
    }
}

}
}
