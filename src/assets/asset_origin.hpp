#pragma once

#include "common/app_origin.hpp"

namespace vorn::assets {

// Where the shell serves the embedded page (vorn://app); one constant for the whole program.
using vorn::APP_ASSET_ORIGIN;

}
