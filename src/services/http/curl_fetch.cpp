#include "curl_fetch.hpp"

#include "body_limit.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <curl/curl.h>
#include <exception>
#include <memory>
#include <optional>

namespace vorn::services::http {

namespace {

using Clock = std::chrono::steady_clock;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderSlist = std::unique_ptr<curl_slist, ListDeleter>;
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct Exchange {
    std::string status_text;
    HeaderList headers;
    std::string body;
    bool too_large { false };
    // Set-Cookie headers: only an answer with some changes the cookie store.
    std::size_t cookies_set { 0 };
};

bool equal_without_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool is_token(std::string_view text)
{
    constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || extra.find(c) != std::string_view::npos;
    });
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& exchange = *static_cast<Exchange*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim answer's headers are not the final ones.
        exchange.headers.clear();
        auto code_start = line.find(' ');
        auto text_start = code_start == std::string_view::npos ? std::string_view::npos : line.find(' ', code_start + 1);
        exchange.status_text = text_start == std::string_view::npos ? std::string {} : std::string(trim(line.substr(text_start + 1)));
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        if (!exchange.headers.empty())
            exchange.headers.back().second += " " + std::string(trim(line));
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        auto name = line.substr(0, colon);
        exchange.cookies_set += equal_without_case(name, "Set-Cookie") ? 1 : 0;
        exchange.headers.emplace_back(std::string(name), std::string(trim(line.substr(colon + 1))));
    }
    return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& exchange = *static_cast<Exchange*>(user);
    if (exchange.body.size() + size * count > MAX_BODY_BYTES) {
        exchange.too_large = true;
        return 0;
    }
    exchange.body.append(data, size * count);
    return size * count;
}

// Methods a browser's fetch writes in upper case whatever case they were given in.
std::string normalise_method(std::string method)
{
    for (std::string_view known : { "DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT" }) {
        if (equal_without_case(method, known))
            return std::string(known);
    }
    return method;
}

[[nodiscard]] Result<void> validate(FetchRequest const& request)
{
    if (!is_token(request.method))
        return make_error(ErrorCode::InvalidArgument, "invalid HTTP method");
    for (std::string_view forbidden : { "CONNECT", "TRACE", "TRACK" }) {
        if (equal_without_case(request.method, forbidden))
            return make_error(ErrorCode::InvalidArgument, "HTTP method " + request.method + " is not allowed");
    }
    if (request.has_body && (request.method == "GET" || request.method == "HEAD"))
        return make_error(ErrorCode::InvalidArgument, "a " + request.method + " request cannot have a body");
    for (auto const& [name, value] : request.headers) {
        // A line break or NUL in a header would let the page write extra headers or a second request.
        if (!is_token(name) || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return make_error(ErrorCode::InvalidArgument, "invalid HTTP header");
    }
    return {};
}

std::optional<std::string> origin_of(std::string_view url)
{
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    std::string origin;
    for (auto part : { CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT }) {
        char* text = nullptr;
        if (curl_url_get(handle.get(), part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK)
            return std::nullopt;
        origin += text;
        origin += '|';
        curl_free(text);
    }
    return origin;
}

bool has_header(HeaderList const& headers, std::string_view name)
{
    return std::any_of(headers.begin(), headers.end(), [&](auto const& header) { return equal_without_case(header.first, name); });
}

void remove_header(HeaderList& headers, std::string_view name)
{
    std::erase_if(headers, [&](auto const& header) { return equal_without_case(header.first, name); });
}

HeaderSlist build_header_list(FetchRequest const& request)
{
    curl_slist* list = nullptr;
    auto append = [&](std::string const& line) {
        if (auto* grown = curl_slist_append(list, line.c_str()))
            list = grown;
    };
    for (auto const& [name, value] : request.headers) {
        // The body's framing is curl's to write: a length from the page that disagreed with the
        // body would run one request into the next on a kept-alive connection.
        if (equal_without_case(name, "Content-Length") || equal_without_case(name, "Transfer-Encoding"))
            continue;
        auto trimmed = trim(value);
        // curl drops "Name:" with nothing after it; "Name;" sends the header empty.
        append(trimmed.empty() ? name + ";" : name + ": " + std::string(trimmed));
    }
    // curl would add these on its own; the page's fetch sends neither unless asked to.
    if (!has_header(request.headers, "Expect"))
        append("Expect:");
    if (!has_header(request.headers, "Content-Type"))
        append("Content-Type:");
    return HeaderSlist(list);
}

void set_method(CURL* easy, FetchRequest const& request)
{
    // curl sends a request again when a kept connection turns out dead before any answer came,
    // though the server may have acted on it. Only GET and HEAD take that chance; any other method
    // gets a connection of its own, and closes it after, as each would open one more.
    long own_connection = request.method == "GET" || request.method == "HEAD" ? 0L : 1L;
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, own_connection);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, own_connection);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    if (request.method == "GET")
        return;
    if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    if (request.method != "POST")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "POST" || request.has_body) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
}

// Turns the request into the one a browser sends to a redirect's target.
void redirect_request(FetchRequest& request, long status, std::string target)
{
    bool to_get = ((status == 301 || status == 302) && request.method == "POST") || (status == 303 && request.method != "GET" && request.method != "HEAD");
    if (to_get) {
        request.method = "GET";
        request.body.clear();
        request.has_body = false;
        for (std::string_view name : { "Content-Encoding", "Content-Language", "Content-Location", "Content-Type", "Content-Length" })
            remove_header(request.headers, name);
    }
    // Credentials meant for one origin do not travel to another.
    if (origin_of(request.url) != origin_of(target))
        remove_header(request.headers, "Authorization");
    request.url = std::move(target);
}

bool is_redirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string failure_text(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "request timed out";
    default:
        // curl's own message, not its error buffer: that one can carry the address.
        return std::string("request failed: ") + curl_easy_strerror(code);
    }
}

// One fetch on the loop: the request as it now stands (it changes at each redirect), its handle,
// and what the current exchange has brought so far. Owned by the loop's callback while a transfer runs.
class Fetch : public std::enable_shared_from_this<Fetch> {
public:
    Fetch(FetchRequest request, std::shared_ptr<CookieJar> jar, UrlCheck check, FetchDone done, EasyHandle easy)
        : m_request(std::move(request))
        , m_jar(std::move(jar))
        , m_check(std::move(check))
        , m_done(std::move(done))
        , m_easy(std::move(easy))
        , m_deadline(Clock::now() + m_request.timeout)
    {
    }

    void begin(FetchLoop& loop)
    {
        curl_easy_setopt(m_easy.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_easy.get(), CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(m_easy.get(), CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(m_easy.get(), CURLOPT_HEADERFUNCTION, &on_header);
        curl_easy_setopt(m_easy.get(), CURLOPT_HEADERDATA, &m_exchange);
        curl_easy_setopt(m_easy.get(), CURLOPT_WRITEFUNCTION, &on_body);
        curl_easy_setopt(m_easy.get(), CURLOPT_WRITEDATA, &m_exchange);
        m_jar->attach(m_easy.get());
        send(loop);
    }

private:
    // Sends the current request; the deadline covers the whole fetch, redirects included.
    void send(FetchLoop& loop)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
        if (left.count() <= 0)
            return m_done(make_error(ErrorCode::Timeout, "request timed out"));
        m_headers = build_header_list(m_request);
        curl_easy_setopt(m_easy.get(), CURLOPT_URL, m_request.url.c_str());
        curl_easy_setopt(m_easy.get(), CURLOPT_HTTPHEADER, m_headers.get());
        set_method(m_easy.get(), m_request);
        curl_easy_setopt(m_easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        curl_easy_setopt(m_easy.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(left, m_request.connect_timeout).count()));
        m_exchange = Exchange {};
        loop.add(m_easy.get(), [self = shared_from_this(), &loop](CURLcode code) {
            try {
                self->ended(loop, code);
            } catch (std::exception const& error) {
                self->m_done(make_error(ErrorCode::Failed, std::string("fetch failed: ") + error.what()));
            } catch (...) {
                self->m_done(make_error(ErrorCode::Failed, "fetch failed"));
            }
        });
    }

    void ended(FetchLoop& loop, CURLcode code)
    {
        // Cookies the server set count even when the exchange then failed.
        if (m_exchange.cookies_set > 0)
            m_jar->changed(m_exchange.cookies_set);
        if (m_exchange.too_large)
            return m_done(body_too_large());
        if (code != CURLE_OK)
            return m_done(make_error(code == CURLE_OPERATION_TIMEDOUT ? ErrorCode::Timeout : ErrorCode::Io, failure_text(code)));

        long status = 0;
        curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        curl_easy_getinfo(m_easy.get(), CURLINFO_REDIRECT_URL, &location);
        if (is_redirect(status) && location && m_request.redirect != RedirectMode::Manual) {
            if (m_request.redirect == RedirectMode::Error)
                return m_done(make_error(ErrorCode::Failed, "unexpected redirect"));
            if (m_redirects >= m_request.max_redirections)
                return m_done(make_error(ErrorCode::Failed, "too many redirects"));
            auto target = m_check(location);
            if (!target)
                return m_done(tl::unexpected(target.error()));
            redirect_request(m_request, status, std::move(*target));
            ++m_redirects;
            return send(loop);
        }

        FetchResponse response;
        response.status = status;
        response.status_text = std::move(m_exchange.status_text);
        char* effective = nullptr;
        curl_easy_getinfo(m_easy.get(), CURLINFO_EFFECTIVE_URL, &effective);
        response.url = effective ? effective : m_request.url;
        response.headers = std::move(m_exchange.headers);
        response.body = std::move(m_exchange.body);
        m_done(std::move(response));
    }

    FetchRequest m_request;
    std::shared_ptr<CookieJar> m_jar; // outlives m_easy, which uses its share object
    UrlCheck m_check;
    FetchDone m_done;
    EasyHandle m_easy;
    HeaderSlist m_headers; // read by curl while a transfer runs
    Exchange m_exchange;
    Clock::time_point m_deadline;
    int m_redirects { 0 };
};

}

void start_fetch(FetchLoop& loop, FetchRequest request, std::shared_ptr<CookieJar> jar, UrlCheck check, FetchDone done)
{
    request.method = normalise_method(std::move(request.method));
    if (auto valid = validate(request); !valid)
        return done(tl::unexpected(valid.error()));
    auto target = check(request.url);
    if (!target)
        return done(tl::unexpected(target.error()));
    request.url = std::move(*target);
    EasyHandle easy(curl_easy_init());
    if (!easy)
        return done(make_error(ErrorCode::Failed, "request failed: cannot create a curl handle"));
    auto fetch = std::make_shared<Fetch>(std::move(request), std::move(jar), std::move(check), std::move(done), std::move(easy));
    fetch->begin(loop);
}

}
