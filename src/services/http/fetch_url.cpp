#include "fetch_url.hpp"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <iterator>
#include <memory>

namespace vorn::services::http {

namespace {

// FIXME: use the permission table's scope check once src/permissions has it.
constexpr int HTTP_FETCH_SCOPE_ID = 1;
constexpr std::string_view HTTP_FETCH_SCOPE_PREFIXES[] = { "http://", "https://" };

bool in_scope(std::string_view url, const std::vector<int>& scopes)
{
    if (std::find(scopes.begin(), scopes.end(), HTTP_FETCH_SCOPE_ID) == scopes.end())
        return false;
    return std::any_of(std::begin(HTTP_FETCH_SCOPE_PREFIXES), std::end(HTTP_FETCH_SCOPE_PREFIXES), [&](std::string_view prefix) {
        return url.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        });
    });
}

}

Result<std::string> url_scheme(std::string_view url)
{
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return make_error(ErrorCode::InvalidArgument, "invalid URL: relative URL without a base");
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return make_error(ErrorCode::InvalidArgument, "invalid URL: relative URL without a base");
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

std::string encode_remote_url(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20)
        text.remove_suffix(1);
    std::string stripped;
    std::copy_if(text.begin(), text.end(), std::back_inserter(stripped), [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
    std::string_view url(stripped);
    url = url.substr(0, url.find('#'));
    auto authority = url.find("://");
    auto start = authority == std::string_view::npos ? 0 : url.find_first_of("/?", authority + 3);
    if (start == std::string_view::npos)
        return std::string(url);
    std::string out(url.substr(0, start));
    constexpr char digits[] = "0123456789ABCDEF";
    for (char c : url.substr(start)) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || c == '"' || c == '<' || c == '>') {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

Result<void> check_remote_url(std::string_view url, const std::vector<int>& scopes)
{
    auto scheme = url_scheme(url);
    if (!scheme)
        return tl::unexpected(scheme.error());
    if (*scheme != "http" && *scheme != "https")
        return make_error(ErrorCode::Unsupported, "scheme " + *scheme + " not supported");
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return make_error(ErrorCode::InvalidArgument, "invalid URL");
    if (!in_scope(url, scopes))
        return make_error(ErrorCode::NotAllowed, "url not allowed on the configured scope: " + std::string(url));
    return {};
}

}
