#pragma once

#include "common/error.hpp"

#include <string>

namespace vorn::services::opener {

// Hands the address to the desktop's default handler for its scheme; blocks while GIO launches it.
// The address goes to the handler as one argument, never through a shell.
[[nodiscard]] Result<void> launch_default_for_uri(const std::string& uri);

}
