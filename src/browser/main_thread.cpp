/*
 * Carries window work to the event-loop thread and brings the outcome back, by answering the page
 * call there or through a promise to a blocked caller. Both turn an exception thrown by the work
 * into an error result.
 */
#include "browser/main_thread.hpp"

#include <future>
#include <memory>

namespace vorn::browser {

void answer_on_main(shell::PageCall const& call, MainWork work)
{
    if (!call.app) {
        call.answer(make_error("the application is not running"));
        return;
    }
    // Captured by value, since the work may run after `call` is gone.
    call.app->post_to_main([app = call.app, answer = call.answer, work = std::move(work)] {
        try {
            auto done = work(*app);
            if (done)
                answer(nlohmann::ordered_json(nullptr));
            else
                answer(tl::unexpected(done.error()));
        } catch (std::exception const& e) {
            answer(make_error(e.what()));
        } catch (...) {
            answer(make_error("the window request failed"));
        }
    });
}

Result<std::string> wait_on_main(shell::AppHandle& app, MainQuery query)
{
    // Shared with the posted work: if the loop destroys the work unrun, the promise breaks.
    auto promise = std::make_shared<std::promise<Result<std::string>>>();
    auto future = promise->get_future();
    app.post_to_main([&app, promise, query = std::move(query)] {
        try {
            promise->set_value(query(app));
        } catch (std::exception const& e) {
            promise->set_value(make_error(e.what()));
        } catch (...) {
            promise->set_value(make_error("the window request failed"));
        }
    });
    // Gives up this thread's share. Otherwise work dropped unrun would leave the promise alive,
    // and the get below would wait forever.
    promise.reset();
    try {
        return future.get();
    } catch (std::future_error const&) {
        return make_error("the event loop ended before it answered");
    }
}

}
