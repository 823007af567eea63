#include "http_service.hpp"

#include "cookie_file.hpp"
#include "curl_fetch.hpp"
#include "data_url.hpp"
#include "fetch_json.hpp"
#include "fetch_url.hpp"
#include "shell/call_refusals.hpp"

#include <cctype>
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

// Whether the URL Standard's parser takes `text` for a data: address: it drops C0 controls and
// spaces in front and tabs and line breaks anywhere. Only says where the address is parsed; the
// parser still says what it is.
bool names_data_scheme(std::string_view text)
{
    constexpr std::string_view DATA = "data:";
    std::size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= 0x20)
        ++at;
    std::size_t matched = 0;
    for (; at < text.size() && matched < DATA.size(); ++at) {
        if (text[at] == '\t' || text[at] == '\n' || text[at] == '\r')
            continue;
        if (std::tolower(static_cast<unsigned char>(text[at])) != DATA[matched])
            return false;
        ++matched;
    }
    return matched == DATA.size();
}

Result<nlohmann::json> answer_data_url(std::string_view text, std::vector<int> const& scopes)
{
    auto target = parse_fetch_url(text, scopes);
    if (!target)
        return tl::unexpected(target.error());
    if (target->scheme != "data")
        return make_error(ErrorCode::InvalidArgument, "invalid data URL");
    return fetch_data_url(target->serialize()).transform(fetch_answer);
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
    m_host = &host;
    return {};
}

void HttpService::end()
{
    m_loop.reset();
    m_jar.reset();
}

void HttpService::handle(shell::ServiceCall call, shell::Reply reply)
{
    if (call.command != "fetch")
        return reply(shell::command_not_supported("plugin:http|" + call.command));
    if (!m_jar || !m_loop)
        return reply(make_error(ErrorCode::Failed, "the HTTP service is not initialised"));
    std::optional<FetchRequest> pending;
    std::optional<std::string> data_url;
    auto immediate = guarded([&]() -> Result<nlohmann::json> {
        auto request = parse_fetch_args(call.args);
        if (!request)
            return tl::unexpected(request.error());
        // Parsed and decoded on the blocking pool, as an HTTP body is read on the fetch loop:
        // both take time in the address's length, and it may be tens of megabytes.
        if (names_data_scheme(request->url)) {
            data_url = std::move(request->url);
            return nullptr;
        }
        // Refused before any work is queued, so nothing is sent; what is fetched is what was checked.
        auto target = parse_fetch_url(request->url, call.scopes);
        if (!target)
            return tl::unexpected(target.error());
        auto remote = remote_url_text(*target);
        if (!remote)
            return tl::unexpected(remote.error());
        request->url = std::move(*remote);
        pending = std::move(*request);
        return nullptr;
    });
    if (data_url) {
        try {
            m_host->spawn_blocking([url = std::move(*data_url), scopes = std::move(call.scopes), reply] {
                reply(guarded([&] { return answer_data_url(url, scopes); }));
            });
        } catch (std::exception const& error) {
            reply(make_error(ErrorCode::Failed, std::string("fetch failed: ") + error.what()));
        }
        return;
    }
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
