#pragma once

// Errors travel as values. A command answers Result<T>; the message is the text the page receives.
//
//   Result<int> parse_port(std::string_view text);
//   auto port = parse_port("27015");
//   if (!port) log_error(port.error().message);

#include <string>
#include <tl/expected.hpp>
#include <utility>

namespace vorn {

enum class ErrorCode {
    Failed,
    InvalidArgument,
    NotFound,
    NotAllowed,
    Io,
    Timeout,
    Unsupported,
    NotImplemented,
};

struct Error {
    ErrorCode code { ErrorCode::Failed };
    std::string message;
};

template<class T = void>
using Result = tl::expected<T, Error>;

[[nodiscard]] inline tl::unexpected<Error> make_error(ErrorCode code, std::string message)
{
    return tl::unexpected<Error>(Error { code, std::move(message) });
}

[[nodiscard]] inline tl::unexpected<Error> make_error(std::string message)
{
    return make_error(ErrorCode::Failed, std::move(message));
}

}
