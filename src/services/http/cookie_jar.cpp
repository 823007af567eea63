#include "cookie_jar.hpp"

#include "common/atomic_file.hpp"

#include <mutex>

namespace vorn::services::http {

namespace {

void initialise_curl_once()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}

Result<std::shared_ptr<CookieJar>> CookieJar::open(const std::filesystem::path& file)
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
    // Read once here; no handle is ever given the file as its jar, so curl never writes it.
    curl_easy_setopt(jar->m_writer, CURLOPT_COOKIEFILE, file.c_str());
    if (curl_easy_setopt(jar->m_writer, CURLOPT_COOKIELIST, "RELOAD") != CURLE_OK)
        return make_error(ErrorCode::Io, "cannot read the cookie file " + file.string());
    jar->m_saved = jar->export_text();
    return jar;
}

CookieJar::~CookieJar()
{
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

std::string CookieJar::export_text()
{
    curl_slist* raw = nullptr;
    curl_easy_getinfo(m_writer, CURLINFO_COOKIELIST, &raw);
    std::unique_ptr<curl_slist, SlistDeleter> lines(raw);
    std::string text = "# Netscape HTTP Cookie File\n";
    for (auto* line = lines.get(); line; line = line->next) {
        text += line->data;
        text += '\n';
    }
    return text;
}

Result<void> CookieJar::save()
{
    std::lock_guard guard(m_writer_mutex);
    auto text = export_text();
    // Most requests set no cookie; the file is rewritten only when the store changed.
    if (text == m_saved)
        return {};
    // Replaced by rename, never opened for writing: a link planted at the path is not followed.
    if (auto written = write_file_atomically(m_file, text, { 0600, ModeRule::Exact }); !written)
        return make_error(ErrorCode::Io, "cannot write the cookie file: " + written.error().message);
    m_saved = std::move(text);
    return {};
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
