#include "app/dispatcher.hpp"

#include "app/arguments.hpp"
#include "common/app_origin.hpp"

namespace vorn::app {

std::string not_allowed_text(std::string_view name) { return "Command " + std::string(name) + " not allowed by ACL"; }
std::string not_found_text(std::string_view name) { return "Command " + std::string(name) + " not found"; }

CommandBodies::CommandBodies()
{
    for (auto const& spec : all_commands()) {
        auto name = std::string(spec.name);
        m_bodies[static_cast<std::size_t>(spec.id)] = [name](std::vector<std::string> const&, shell::PageCall const& call) {
            call.answer(make_error(ErrorCode::NotImplemented, "Command " + name + " is not implemented yet"));
        };
    }
}

void CommandBodies::set(CommandId id, CommandBody body) { m_bodies[static_cast<std::size_t>(id)] = std::move(body); }

CommandBody const& CommandBodies::get(CommandId id) const { return m_bodies[static_cast<std::size_t>(id)]; }

Dispatcher::Dispatcher(CommandBodies bodies, Spawner spawn)
    : m_bodies(std::make_shared<CommandBodies const>(std::move(bodies)))
    , m_spawn(std::move(spawn))
{
}

bool Dispatcher::dispatch(shell::PageCall call) const
{
    if (call.window_label != "main" || !is_on_origin(call.page_url)) {
        call.answer(make_error(ErrorCode::NotAllowed, not_allowed_text(call.name)));
        return true;
    }
    auto spec = find_command(call.name);
    if (!spec)
        return false;
    m_spawn([bodies = m_bodies, spec = *spec, call = std::move(call)]() mutable {
        try {
            auto args = extract_string_arguments(spec.name, spec.keys, call.args);
            if (!args) {
                call.answer(tl::unexpected(args.error()));
                return;
            }
            bodies->get(spec.id)(std::move(*args), call);
        } catch (std::exception const& e) {
            call.answer(make_error(std::string("command failed: ") + e.what()));
        } catch (...) {
            call.answer(make_error("command failed"));
        }
    });
    return true;
}

}
