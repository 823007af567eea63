#include "fetch_url.hpp"

#include "permissions/http_fetch_scope.hpp"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <iterator>
#include <memory>

namespace vorn::services::http {

namespace {

constexpr permissions::UrlScope NO_SCOPE {};

bool starts_without_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

}

Result<void> check_fetch_url(std::string_view url, std::vector<int> const& scopes)
{
    bool scoped = std::find(scopes.begin(), scopes.end(), permissions::HTTP_FETCH_SCOPE_ID) != scopes.end();
    return permissions::check_http_fetch_url(url, scoped ? permissions::HTTP_FETCH_SCOPE : NO_SCOPE);
}

Result<void> check_remote_url(std::string_view url, std::vector<int> const& scopes)
{
    if (is_data_url(url))
        return make_error(ErrorCode::NotAllowed, "scheme data not supported");
    if (auto allowed = check_fetch_url(url, scopes); !allowed)
        return allowed;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return make_error(ErrorCode::InvalidArgument, "invalid URL");
    return {};
}

bool is_data_url(std::string_view url)
{
    return starts_without_case(url, "data:");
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

}
