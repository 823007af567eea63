/*
 * Answers a data: address without any network: it cuts the text at the first comma, decodes what
 * follows and wraps the bytes in a 200 response with a single content-type header. Malformed input
 * and an oversized body come back as errors.
 */
#include "data_url.hpp"

#include "body_limit.hpp"
#include "common/base64.hpp"
#include "common/hex.hpp"

#include <algorithm>
#include <cctype>

namespace vorn::services::http {

namespace {

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool ends_with_base64(std::string_view type)
{
    // Only the last parameter counts, so "a/b;base64;x=1" is not base64.
    auto semicolon = type.rfind(';');
    if (semicolon == std::string_view::npos)
        return false;
    auto tail = trim(type.substr(semicolon + 1));
    return tail.size() == 6 && std::equal(tail.begin(), tail.end(), "base64", [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

}

Result<FetchResponse> fetch_data_url(std::string_view url)
{
    auto rest = url.substr(url.find(':') + 1);
    // The fragment goes before percent-decoding, so a "%23" in the data remains as '#'.
    rest = rest.substr(0, rest.find('#'));
    auto comma = rest.find(',');
    if (comma == std::string_view::npos)
        return make_error(ErrorCode::InvalidArgument, "invalid data URL");
    auto type = trim(rest.substr(0, comma));
    // Decoded before base64 is read, so padding written as "%3D" works.
    auto data = percent_decode(rest.substr(comma + 1));
    std::string body;
    if (ends_with_base64(type)) {
        auto decoded = decode_base64_lenient(data);
        if (!decoded)
            return make_error(ErrorCode::InvalidArgument, "invalid data URL");
        body = std::move(*decoded);
        // Drops the marker: "text/plain;base64" leaves "text/plain", and ";base64" leaves nothing,
        // which gets the default type below.
        type = trim(type.substr(0, type.rfind(';')));
    } else {
        body = std::move(data);
    }
    if (body.size() > MAX_BODY_BYTES)
        return body_too_large();
    std::string media_type(type);
    // Parameters without a type keep their text: ";charset=utf-8" becomes
    // "text/plain;charset=utf-8".
    if (media_type.empty() || media_type.front() == ';')
        media_type = "text/plain" + (media_type.empty() ? std::string(";charset=US-ASCII") : media_type);
    FetchResponse response;
    response.status = 200;
    response.status_text = "OK";
    response.url = std::string(url);
    response.headers = { { "content-type", media_type } };
    response.body = std::move(body);
    return response;
}

}
