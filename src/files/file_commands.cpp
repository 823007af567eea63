/*
 * Builds the bodies of the file commands. A body takes its arguments by position and hands them,
 * with the work, to the blocking pool; the result reaches the page through the call's answer.
 * Errors that the file functions return travel as results, while thrown exceptions become error
 * answers on the pool thread.
 */
#include "files/file_commands.hpp"

#include "files/text_file.hpp"
#include "runtime/task_runtime.hpp"

#include <exception>

namespace vorn::files {

namespace {

// Nothing thrown on a pool thread may go unanswered: the page would wait for ever.
template<class Work>
void answer_from_pool(shell::Answer answer, std::string failure_prefix, Work work)
{
    // The prefix goes only before thrown errors; one that `work` returns keeps its own text. The
    // lambda is not mutable, so `work` must be callable as const.
    TaskRuntime::shared().spawn_blocking([answer = std::move(answer), prefix = std::move(failure_prefix), work = std::move(work)] {
        try {
            answer(work());
        } catch (std::exception const& e) {
            answer(make_error(prefix + e.what()));
        } catch (...) {
            answer(make_error(prefix + "unknown error"));
        }
    });
}

shell::CommandResult nothing_or_error(Result<void> const& done)
{
    if (!done)
        return tl::unexpected(done.error());
    return nlohmann::ordered_json(nullptr);
}

}

FileCommandBody write_text_file_command(ChosenPaths const& allowed)
{
    // `allowed` is held by reference and must outlive the body and each write still queued.
    return [&allowed](std::vector<std::string> args, shell::PageCall const& call) {
        answer_from_pool(call.answer, std::string(WRITE_FAILED_PREFIX),
            [&allowed, path = std::move(args.at(0)), contents = std::move(args.at(1))] {
                return nothing_or_error(write_text_file(path, contents, allowed));
            });
    };
}

FileCommandBody load_monitor_data_command(DirLookup app_data_dir)
{
    return [app_data_dir = std::move(app_data_dir)](std::vector<std::string> const&, shell::PageCall const& call) {
        // Each call copies the lookup, so its task does not depend on the body's lifetime.
        answer_from_pool(call.answer, "Failed to read monitor data: ", [app_data_dir]() -> shell::CommandResult {
            return load_monitor_data(app_data_dir).transform([](std::string text) { return nlohmann::ordered_json(std::move(text)); });
        });
    };
}

FileCommandBody save_monitor_data_command(DirLookup app_data_dir)
{
    return [app_data_dir = std::move(app_data_dir)](std::vector<std::string> args, shell::PageCall const& call) {
        answer_from_pool(call.answer, "Failed to save monitor data: ", [app_data_dir, data = std::move(args.at(0))] {
            return nothing_or_error(save_monitor_data(data, app_data_dir));
        });
    };
}

}
