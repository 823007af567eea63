#pragma once

#include "app/dispatcher.hpp"

namespace vorn::app {

// The bodies of the commands this build implements; the rest answer that they are not implemented yet.
[[nodiscard]] CommandBodies make_command_bodies();

}
