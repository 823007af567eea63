#include "spawn_detached.hpp"

#include "common/glib_ptr.hpp"
#include "common/own_environment.hpp"
#include "common/user_umask.hpp"

#include <glib.h>

namespace vorn {

namespace {

void give_child_the_user_umask(gpointer) { restore_user_umask(); }

}

Result<void> spawn_detached(std::string const& executable, std::vector<std::string> const& argv)
{
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 2);
    pointers.push_back(const_cast<char*>(executable.c_str()));
    for (auto const& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    UniqueGStrv environment(g_get_environ());
    for (auto const& name : own_variables())
        environment.reset(g_environ_unsetenv(environment.release(), name.c_str()));
    GError* raw = nullptr;
    // Without DO_NOT_REAP_CHILD GLib starts the program from an intermediate child that it reaps,
    // so nothing is left for this process to wait for.
    if (g_spawn_async(nullptr, pointers.data(), environment.get(), G_SPAWN_FILE_AND_ARGV_ZERO, give_child_the_user_umask, nullptr,
            nullptr, &raw))
        return {};
    UniqueGError error(raw);
    return make_error(ErrorCode::Failed, error ? error->message : "the program could not be started");
}

}
