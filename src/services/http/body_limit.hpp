#pragma once

#include "common/error.hpp"

#include <cstddef>

namespace vorn::services::http {

// A body is held whole in memory and then copied into the answer: a runaway server or a huge
// data: URL must not take the program down with it.
inline constexpr std::size_t MAX_BODY_BYTES = 64u << 20;

[[nodiscard]] inline tl::unexpected<Error> body_too_large()
{
    return make_error(ErrorCode::Failed, "response body too large");
}

}
