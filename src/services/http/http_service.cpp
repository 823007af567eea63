#include "http_service.hpp"

#include "cookie_file.hpp"
#include "curl_fetch.hpp"
#include "data_url.hpp"
#include "fetch_json.hpp"
#include "fetch_url.hpp"
#include "shell/call_refusals.hpp"

#include <exception>
#include <optional>

namespace vorn::services::http {

namespace {

// Runs `work` and turns anything it throws into an error answer, so nothing escapes into the loop.
template<class Work>
Result<nlohmann::json> guarded(Work&& work)
{
    try {
        return work();
    } catch (std::exception const& error) {
        return make_error(ErrorCode::Failed, std::string("fetch failed: ") + error.what());
    } catch (...) {
        return make_error(ErrorCode::Failed, "fetch failed");
    }
}

}

Result<void> HttpService::initialise(shell::ServiceHost& host)
{
    auto path = prepare_cookie_file(host.webview_data_dir());
    if (!path)
        return tl::unexpected(path.error());
    auto jar = CookieJar::open(*path);
    if (!jar)
        return tl::unexpected(jar.error());
    m_jar = std::move(*jar);
    auto loop = FetchLoop::start();
    if (!loop)
        return tl::unexpected(loop.error());
    m_loop = std::move(*loop);
    return {};
}

void HttpService::handle(shell::ServiceCall call, shell::Reply reply)
{
    if (call.command != "fetch")
        return reply(shell::command_not_supported("plugin:http|" + call.command));
    if (!m_jar || !m_loop)
        return reply(make_error(ErrorCode::Failed, "the HTTP service is not initialised"));
    std::optional<FetchRequest> pending;
    auto immediate = guarded([&]() -> Result<nlohmann::json> {
        auto request = parse_fetch_args(call.args);
        if (!request)
            return tl::unexpected(request.error());
        // Refused before any work is queued, so nothing is sent; what is fetched is what was checked.
        auto target = parse_fetch_url(request->url, call.scopes);
        if (!target)
            return tl::unexpected(target.error());
        if (target->scheme == "data")
            return fetch_data_url(target->serialize()).transform(fetch_answer);
        auto remote = remote_url_text(*target);
        if (!remote)
            return tl::unexpected(remote.error());
        request->url = std::move(*remote);
        pending = std::move(*request);
        return nullptr;
    });
    if (!pending)
        return reply(std::move(immediate));

    auto answer = [reply](Result<FetchResponse> response) {
        reply(guarded([&] { return std::move(response).transform(fetch_answer); }));
    };
    auto check = [scopes = std::move(call.scopes)](std::string_view url) { return parse_remote_url(url, scopes); };
    try {
        start_fetch(*m_loop, std::move(*pending), m_jar, std::move(check), std::move(answer));
    } catch (std::exception const& error) {
        // Thrown only before the fetch reached the loop, so `answer` has not run.
        reply(make_error(ErrorCode::Failed, std::string("fetch failed: ") + error.what()));
    }
}

}
