/*
 * Translates between the JSON a caller passes and the structs a fetch works with: arguments become
 * a FetchRequest, and a FetchResponse becomes the answer. Bodies travel as base64 in both
 * directions, while header text is converted between UTF-8 and raw bytes. Parsing stops at the
 * first bad argument and returns its error; whether the method and headers are valid HTTP is left
 * to start_fetch.
 */
#include "fetch_json.hpp"

#include "byte_string.hpp"
#include "common/base64.hpp"

#include <algorithm>
#include <cmath>

namespace vorn::services::http {

namespace {

[[nodiscard]] Result<std::chrono::milliseconds> parse_duration(const nlohmann::json& value, std::string_view name)
{
    // The type is tested first because get<double>() throws on a value that is not a number.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
        return make_error(ErrorCode::InvalidArgument, std::string(name) + " must be a number of milliseconds");
    // At least 1: curl reads 0 as "its default". Capped so that adding it to the clock cannot overflow.
    auto ms = std::clamp(value.get<double>(), 1.0, 24.0 * 3600 * 1000);
    // Rounded up, so a fraction never shortens the wait: 1500.2 becomes 1501, while 0 and 0.2 both
    // become 1. The cap is a day, 86400000.
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(ms)));
}

// Null gives an empty list. Pairs keep their order and repeated names stay separate; one bad pair
// fails the whole list.
[[nodiscard]] Result<HeaderList> parse_headers(const nlohmann::json& value)
{
    HeaderList headers;
    if (value.is_null())
        return headers;
    if (!value.is_array())
        return make_error(ErrorCode::InvalidArgument, "headers must be a list of [name, value] pairs");
    for (auto const& pair : value) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            return make_error(ErrorCode::InvalidArgument, "headers must be a list of [name, value] pairs");
        auto name = utf8_to_bytes(pair[0].get<std::string>());
        auto text = utf8_to_bytes(pair[1].get<std::string>());
        if (!name || !text)
            return make_error(ErrorCode::InvalidArgument, "invalid HTTP header");
        headers.emplace_back(std::move(*name), std::move(*text));
    }
    return headers;
}

}

// Only the url is required. An optional argument that is absent or null leaves the FetchRequest's
// default in place, because value() answers null for a missing key and each block skips null.
Result<FetchRequest> parse_fetch_args(const nlohmann::json& args)
{
    if (!args.is_object() || !args.contains("url") || !args["url"].is_string())
        return make_error(ErrorCode::InvalidArgument, "missing url");
    FetchRequest request;
    request.url = args["url"].get<std::string>();
    if (auto method = args.value("method", nlohmann::json()); !method.is_null()) {
        if (!method.is_string())
            return make_error(ErrorCode::InvalidArgument, "method must be a string");
        // Any string passes here; start_fetch puts the common methods in upper case and refuses
        // what is not a token.
        request.method = method.get<std::string>();
    }
    auto headers = parse_headers(args.value("headers", nlohmann::json()));
    if (!headers)
        return tl::unexpected(headers.error());
    request.headers = std::move(*headers);
    if (auto body = args.value("body", nlohmann::json()); !body.is_null()) {
        if (!body.is_string())
            return make_error(ErrorCode::InvalidArgument, "body must be base64 text");
        auto bytes = decode_base64_lenient(body.get<std::string>());
        if (!bytes)
            return make_error(ErrorCode::InvalidArgument, "body must be base64 text");
        request.body = std::move(*bytes);
        // Kept apart from the bytes, so that an empty body still differs from none: a GET with
        // this set is refused later.
        request.has_body = true;
    }
    // Each key is paired with the field it fills, so both timeouts share the same checks and
    // limits, and the key also names the argument in the error.
    for (auto [key, target] : { std::pair { "connectTimeout", &request.connect_timeout }, std::pair { "timeout", &request.timeout } }) {
        if (auto value = args.value(key, nlohmann::json()); !value.is_null()) {
            auto duration = parse_duration(value, key);
            if (!duration)
                return tl::unexpected(duration.error());
            *target = *duration;
        }
    }
    // A value that is not a string equals none of the three words and so ends in the error too.
    if (auto redirect = args.value("redirect", nlohmann::json()); !redirect.is_null()) {
        if (redirect == "follow")
            request.redirect = RedirectMode::Follow;
        else if (redirect == "error")
            request.redirect = RedirectMode::Error;
        else if (redirect == "manual")
            request.redirect = RedirectMode::Manual;
        else
            return make_error(ErrorCode::InvalidArgument, "redirect must be \"follow\", \"error\" or \"manual\"");
    }
    if (auto count = args.value("maxRedirections", nlohmann::json()); !count.is_null()) {
        // A number written with a fraction, such as 2.0, is refused as well, since JSON holds it
        // as floating point.
        if (!count.is_number_integer() || count.get<long long>() < 0)
            return make_error(ErrorCode::InvalidArgument, "maxRedirections must be a count");
        // Capped before the cast, so a count like 5000000000 becomes 1000 rather than overflowing
        // an int. Zero is allowed and makes the first redirect an error in follow mode.
        request.max_redirections = static_cast<int>(std::min<long long>(count.get<long long>(), 1000));
    }
    return request;
}

// The texts are converted because nlohmann's dump() throws by default on a string that is not
// valid UTF-8; base64 lets the body carry any bytes.
nlohmann::json fetch_answer(const FetchResponse& response)
{
    nlohmann::json headers = nlohmann::json::array();
    // A list of pairs rather than an object, which would keep only one of several Set-Cookie
    // headers.
    for (auto const& [name, value] : response.headers)
        headers.push_back(nlohmann::json::array({ bytes_to_utf8(name), bytes_to_utf8(value) }));
    return {
        { "status", response.status },
        { "statusText", bytes_to_utf8(response.status_text) },
        { "url", text_to_utf8(response.url) },
        { "headers", std::move(headers) },
        { "body", encode_base64(response.body) },
    };
}

}
