#pragma once

#include "common/glib_ptr.hpp"

namespace vorn::shell::gtk {

using vorn::connect_signal;
using vorn::GObjectPtr;
using vorn::UniqueGBytes;
using vorn::UniqueGChar;
using vorn::UniqueGError;

}
