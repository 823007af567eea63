#pragma once

// The program's own callback scheme (the sign-in's): registered so that the engine hands every
// request for it to the shell, which fails each one. No address of it ever loads or leaves the
// program; a window waiting for one hears of it from its top-level document's failed load.
//
//   register_callback_scheme(context, "tamel");

#include <string>
#include <webkit2/webkit2.h>

namespace vorn::shell::gtk {

void register_callback_scheme(WebKitWebContext* context, std::string const& scheme);

}
