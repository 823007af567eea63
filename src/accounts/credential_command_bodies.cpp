/*
 * Wraps the credential functions as command bodies that a page call can start. Each factory moves
 * its environment into a shared constant object, and each call spawns a pool task that runs the
 * function and hands the outcome to the call's answer. Records go out as JSON objects, while the
 * stored check and the fingerprint go out as a bare truth value and a bare text.
 */
#include "accounts/credential_command_bodies.hpp"

#include "runtime/task_runtime.hpp"

#include <exception>
#include <memory>

namespace vorn::accounts {

namespace {

// Nothing thrown on a pool thread may go unanswered: the page would wait for ever.
template<class Work>
void answer_from_pool(shell::Answer answer, Work work)
{
    // The task owns both the answer and the work, as the caller may have returned before it runs.
    // It is mutable because the work may move its own captures out.
    TaskRuntime::shared().spawn_blocking([answer = std::move(answer), work = std::move(work)]() mutable {
        try {
            answer(work());
        } catch (std::exception const& e) {
            answer(make_error(std::string("Credential task failed: ") + e.what()));
        } catch (...) {
            answer(make_error("Credential task failed: unknown error"));
        }
    });
}

// Converts only a success; an error passes through with its code and text unchanged.
shell::CommandResult as_record(Result<CredentialResult> const& result)
{
    return result.transform([](CredentialResult const& record) { return to_json(record); });
}

template<class Run>
CredentialCommandBody without_arguments(CredentialEnvironment env, Run run)
{
    // Tasks share the environment by pointer, so it stays alive for a running task even if the
    // command body goes first.
    return [env = std::make_shared<CredentialEnvironment const>(std::move(env)), run](std::vector<std::string> const&, shell::PageCall const& call) {
        answer_from_pool(call.answer, [env, run] { return run(*env); });
    };
}

}

CredentialCommandBody save_credentials_command(CredentialEnvironment env)
{
    return [env = std::make_shared<CredentialEnvironment const>(std::move(env))](std::vector<std::string> args, shell::PageCall const& call) {
        // Needs at least two texts in this order, since at() throws for a missing one on the
        // calling thread, before a task exists. The strings are moved twice, into the task and
        // then into save_credentials, so the task can run only once.
        answer_from_pool(call.answer, [env, steamid64 = std::move(args.at(0)), securecode = std::move(args.at(1))]() mutable {
            return as_record(save_credentials(*env, std::move(steamid64), std::move(securecode)));
        });
    };
}

CredentialCommandBody load_credentials_command(CredentialEnvironment env)
{
    return without_arguments(std::move(env), [](CredentialEnvironment const& e) { return as_record(load_credentials(e)); });
}

CredentialCommandBody has_stored_credentials_command(CredentialEnvironment env)
{
    return without_arguments(std::move(env), [](CredentialEnvironment const& e) -> shell::CommandResult {
        // A failed lookup stays an error and is not answered as false.
        return has_stored_credentials(e).transform([](bool found) { return nlohmann::ordered_json(found); });
    });
}

CredentialCommandBody clear_credentials_command(CredentialEnvironment env)
{
    return without_arguments(std::move(env), [](CredentialEnvironment const& e) { return as_record(clear_credentials(e)); });
}

CredentialCommandBody get_device_fingerprint_command(CredentialEnvironment env)
{
    return without_arguments(std::move(env), [](CredentialEnvironment const& e) -> shell::CommandResult {
        return get_device_fingerprint(e).transform([](std::string id) { return nlohmann::ordered_json(std::move(id)); });
    });
}

}
