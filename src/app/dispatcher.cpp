/*
 * Carries a page call from the event-loop thread to the thread its command asks for, and back to
 * an answer. dispatch_command checks the caller, finds the entry and spawns a task; run_task binds
 * the arguments there and chooses worker, blocking pool or event loop; answer_guarded turns the
 * result or exception into the reply. The work shares one constant state through a shared_ptr, so
 * it does not depend on the dispatcher staying alive.
 */
#include "app/dispatcher.hpp"

#include "commands/command_table.hpp"
#include "common/app_origin.hpp"
#include "shell/call_refusals.hpp"

#include <exception>

namespace vorn::app {

using commands::BoundCommand;
using commands::CommandEntry;
using commands::FailureText;

struct DispatcherState {
    using Spawner = CommandDispatcher::Spawner;
    commands::CommandServices services;
    Spawner spawn;
    Spawner spawn_blocking;
};

namespace {

// Nothing a command throws may go unanswered: the page would wait for ever.
template<class Work>
void answer_guarded(shell::Answer const& answer, FailureText failure, Work&& work)
{
    // With the prefix "Test task failed: ", an exception saying "boom" gives "Test task failed:
    // boom"; a thrown int has no text, so without_cause is sent.
    try {
        answer(work());
    } catch (std::exception const& e) {
        answer(make_error(std::string(failure.prefix) + e.what()));
    } catch (...) {
        answer(make_error(std::string(failure.without_cause)));
    }
}

// Rides along with work posted to the event loop: if the loop destroys the work unrun, the call
// is still answered. After the work has answered, this answer is ignored.
class AnswerIfDropped {
public:
    explicit AnswerIfDropped(shell::Answer answer)
        : m_answer(std::move(answer))
    {
    }
    // A copy would have a destructor of its own and could answer while the work is still waiting.
    AnswerIfDropped(AnswerIfDropped const&) = delete;
    AnswerIfDropped& operator=(AnswerIfDropped const&) = delete;
    ~AnswerIfDropped()
    {
        // Destructors are noexcept, so an exception leaving this one would end the process.
        try {
            m_answer(make_error("the event loop ended before it answered"));
        } catch (...) {
        }
    }

private:
    shell::Answer m_answer;
};

void run_on_main(std::shared_ptr<DispatcherState const> const& state, FailureText failure, BoundCommand bound,
    shell::PageCall const& call)
{
    if (!call.app) {
        call.answer(make_error("the application is not running"));
        return;
    }
    // The closure never uses `dropped`; holding it is the point. Its destructor runs once the last
    // copy of the closure and this local are gone, whether or not the work ran.
    auto dropped = std::make_shared<AnswerIfDropped>(call.answer);
    call.app->post([state, failure, bound = std::move(bound), app = call.app, answer = call.answer, dropped](shell::WindowOps& windows) {
        commands::WindowContext context { { state->services, app }, windows };
        answer_guarded(answer, failure, [&] { return bound(context); });
    });
}

// On a worker: arguments first, then the command on its own thread.
void run_task(std::shared_ptr<DispatcherState const> const& state, CommandEntry const& entry, shell::PageCall const& call)
{
    // Bad arguments are answered here, before any further change of thread.
    auto bound = entry.bind(entry.name, call.args);
    if (!bound) {
        call.answer(tl::unexpected(bound.error()));
        return;
    }
    switch (entry.runs_on) {
    case commands::RunsOn::Worker: {
        commands::CommandContext context { state->services, call.app };
        answer_guarded(call.answer, entry.failure, [&] { return (*bound)(context); });
        return;
    }
    case commands::RunsOn::BlockingPool:
        // Takes copies of what it needs from `call`, which may be gone when the pool gets to run
        // this.
        state->spawn_blocking([state, failure = entry.failure, bound = std::move(*bound), app = call.app, answer = call.answer] {
            commands::CommandContext context { state->services, app };
            answer_guarded(answer, failure, [&] { return bound(context); });
        });
        return;
    case commands::RunsOn::MainThread:
        run_on_main(state, entry.failure, std::move(*bound), call);
        return;
    }
}

}

CommandDispatcher::CommandDispatcher(
    std::span<CommandEntry const> table, commands::CommandServices services, Spawner spawn, Spawner spawn_blocking)
    : m_table(table)
    , m_state(std::make_shared<DispatcherState const>(DispatcherState { std::move(services), std::move(spawn), std::move(spawn_blocking) }))
{
}

bool CommandDispatcher::dispatch_command(shell::PageCall call) const
{
    // Comes before the lookup, so a caller that is not allowed gets the same refusal for known and
    // unknown names. True means answered, not run.
    if (call.window_label != "main" || !is_on_origin(call.page_url)) {
        call.answer(shell::command_not_allowed(call.name));
        return true;
    }
    auto const* entry = commands::find_command(m_table, call.name);
    if (!entry)
        return false;
    // Captures the state and a copy of the entry instead of `this`.
    m_state->spawn([state = m_state, entry = *entry, call = std::move(call)] {
        // What the command throws is answered on its own thread; this catches the parsing and the hop.
        try {
            // A spawner that throws inside run_task also ends up here, as "command failed: " and
            // its text.
            run_task(state, entry, call);
        } catch (std::exception const& e) {
            call.answer(make_error(std::string("command failed: ") + e.what()));
        } catch (...) {
            call.answer(make_error("command failed"));
        }
    });
    return true;
}

}
