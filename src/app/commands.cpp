#include "app/commands.hpp"

namespace vorn::app {

CommandBodies make_command_bodies()
{
    CommandBodies bodies;
    return bodies;
}

}
