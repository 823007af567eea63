#include "cookie_jar.hpp"

#include "common/atomic_file.hpp"
#include "cookie_bound.hpp"
#include "cookie_file.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>

namespace vorn::services::http {

namespace {

constexpr std::string_view FILE_HEADER = "# Netscape HTTP Cookie File\n";
// Cookies set since the last listing beyond which a save does not wait for its interval: the store
// then runs at most a third over its total bound, and a site setting a cookie with every answer
// does not have the store listed (its lock held for tens of milliseconds) every few hundred.
constexpr std::size_t UNLISTED_BEFORE_A_LISTING = CookieBound {}.total / 3;

void initialise_curl_once()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::int64_t now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

}

Result<std::shared_ptr<CookieJar>> CookieJar::open(std::filesystem::path const& file)
{
    initialise_curl_once();
    std::shared_ptr<CookieJar> jar(new CookieJar());
    jar->m_file = file;
    jar->m_share = curl_share_init();
    jar->m_writer = curl_easy_init();
    if (!jar->m_share || !jar->m_writer)
        return make_error(ErrorCode::Failed, "cannot set up the cookie store");
    curl_share_setopt(jar->m_share, CURLSHOPT_LOCKFUNC, &CookieJar::lock);
    curl_share_setopt(jar->m_share, CURLSHOPT_UNLOCKFUNC, &CookieJar::unlock);
    curl_share_setopt(jar->m_share, CURLSHOPT_USERDATA, jar.get());
    if (curl_share_setopt(jar->m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK)
        return make_error(ErrorCode::Failed, "cannot share cookies between requests");
    curl_easy_setopt(jar->m_writer, CURLOPT_SHARE, jar->m_share);
    auto trimmed = jar->load();
    if (!trimmed)
        return tl::unexpected(trimmed.error());
    // Once, before the saver runs, so the next start reads a file within the bound.
    if (*trimmed == Trimmed::Yes)
        jar->save_and_report();
    auto saver = CoalescedTask::start("vorn-cookies", COOKIE_SAVE_INTERVAL, [raw = jar.get()] { raw->save_and_report(); });
    if (!saver)
        return tl::unexpected(saver.error());
    jar->m_saver = std::move(*saver);
    return jar;
}

CookieJar::~CookieJar()
{
    // Its last save needs the handles below.
    m_saver.reset();
    if (m_writer)
        curl_easy_cleanup(m_writer);
    if (m_share)
        curl_share_cleanup(m_share);
}

void CookieJar::attach(CURL* easy) const
{
    curl_easy_setopt(easy, CURLOPT_SHARE, m_share);
    // An empty name turns the cookie engine on without reading a file: the store was loaded once.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
}

void CookieJar::changed(std::size_t cookies_set)
{
    if (m_unlisted.fetch_add(cookies_set) + cookies_set > UNLISTED_BEFORE_A_LISTING)
        m_saver->request_now();
    else
        m_saver->request();
}

Result<CookieJar::Trimmed> CookieJar::load()
{
    // Read here, not by curl, which would lose the file's order; no handle is ever given the file
    // as its jar, so curl never writes it. Each cookie is held once, as its own line.
    std::vector<std::string> lines;
    std::vector<CookieLine> cookies;
    std::unordered_map<std::string, std::size_t> positions;
    std::size_t oversized = 0;
    auto const time = now();
    auto too_long = read_cookie_file(m_file, [&](std::string_view text) {
        auto cookie = parse_cookie_line(text);
        if (!cookie || cookie->expired(time))
            return;
        if (cookie->oversized()) {
            ++oversized;
            return;
        }
        // A later line for the same cookie replaces the earlier one, as it would in curl.
        if (auto [found, added] = positions.try_emplace(cookie_key(*cookie), lines.size()); !added) {
            lines[found->second] = std::string();
            found->second = lines.size();
        }
        lines.emplace_back(text);
    });
    if (!too_long)
        return make_error(ErrorCode::Io, "cannot read the cookie file " + m_file.string() + ": " + too_long.error().message);
    std::erase_if(lines, [](std::string const& line) { return line.empty(); });
    cookies.reserve(lines.size());
    for (auto const& line : lines)
        cookies.push_back(*parse_cookie_line(line));

    auto evicted = cookies_over_bound(cookies);
    std::string kept(FILE_HEADER);
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        if (evicted[i])
            continue;
        curl_easy_setopt(m_writer, CURLOPT_COOKIELIST, lines[i].c_str());
        kept += lines[i];
        kept += '\n';
        m_ages.insert_or_assign(std::move(lines[i]), Age { m_next_age++, m_listing });
    }
    if (*too_long > 0 || oversized > 0 || std::find(evicted.begin(), evicted.end(), true) != evicted.end())
        return Trimmed::Yes;
    // The file holds what the store does: only a change needs writing.
    m_saved = std::move(kept);
    return Trimmed::No;
}

std::vector<CookieLine> CookieJar::aged(curl_slist const* lines)
{
    auto const listing = ++m_listing;
    auto const time = now();
    std::vector<std::pair<std::uint64_t, CookieLine>> cookies;
    // curl drops an expired cookie only when it next adds one; until then it still lists it.
    for (auto const* line = lines; line; line = line->next) {
        auto cookie = parse_cookie_line(line->data);
        if (!cookie || cookie->expired(time))
            continue;
        auto known = m_ages.find(cookie->text);
        if (known == m_ages.end())
            known = m_ages.emplace(std::string(cookie->text), Age { m_next_age++, listing }).first;
        known->second.listing = listing;
        cookies.emplace_back(known->second.order, *cookie);
    }
    std::erase_if(m_ages, [&](auto const& entry) { return entry.second.listing != listing; });
    std::sort(cookies.begin(), cookies.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    std::vector<CookieLine> oldest_first;
    oldest_first.reserve(cookies.size());
    for (auto const& [age, cookie] : cookies)
        oldest_first.push_back(cookie);
    return oldest_first;
}

Result<void> CookieJar::save()
{
    m_unlisted = 0;
    curl_slist* raw = nullptr;
    curl_easy_getinfo(m_writer, CURLINFO_COOKIELIST, &raw);
    std::unique_ptr<curl_slist, SlistDeleter> lines(raw);
    auto cookies = aged(lines.get());
    auto evicted = cookies_over_bound(cookies);
    std::string text(FILE_HEADER);
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        if (evicted[i]) {
            curl_easy_setopt(m_writer, CURLOPT_COOKIELIST, expired_line(cookies[i]).c_str());
            if (auto found = m_ages.find(cookies[i].text); found != m_ages.end())
                m_ages.erase(found);
            continue;
        }
        text += cookies[i].text;
        text += '\n';
    }
    // A cookie set again unchanged leaves the file as it is.
    if (text == m_saved)
        return {};
    // Replaced by rename, never opened for writing: a link planted at the path is not followed.
    if (auto written = write_file_atomically(m_file, text, { 0600, ModeRule::Exact }); !written)
        return make_error(ErrorCode::Io, "cannot write the cookie file: " + written.error().message);
    m_saved = std::move(text);
    return {};
}

void CookieJar::save_and_report()
{
    if (auto saved = save(); !saved)
        std::fprintf(stderr, "http: %s\n", saved.error().message.c_str());
}

void CookieJar::lock(CURL*, curl_lock_data data, curl_lock_access, void* self)
{
    static_cast<CookieJar*>(self)->m_locks[static_cast<std::size_t>(data)].lock();
}

void CookieJar::unlock(CURL*, curl_lock_data data, void* self)
{
    static_cast<CookieJar*>(self)->m_locks[static_cast<std::size_t>(data)].unlock();
}

}
