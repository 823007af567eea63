#include "cookie_jar.hpp"

#include <mutex>

namespace vorn::services::http {

namespace {

void initialise_curl_once()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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
    curl_easy_setopt(jar->m_writer, CURLOPT_COOKIEFILE, file.c_str());
    curl_easy_setopt(jar->m_writer, CURLOPT_COOKIEJAR, file.c_str());
    if (curl_easy_setopt(jar->m_writer, CURLOPT_COOKIELIST, "RELOAD") != CURLE_OK)
        return make_error(ErrorCode::Io, "cannot read the cookie file " + file.string());
    return jar;
}

CookieJar::~CookieJar()
{
    if (m_writer) {
        // Cleanup writes the jar a last time; the file is already current after every save.
        curl_easy_setopt(m_writer, CURLOPT_COOKIEJAR, nullptr);
        curl_easy_cleanup(m_writer);
    }
    if (m_share)
        curl_share_cleanup(m_share);
}

void CookieJar::attach(CURL* easy) const
{
    curl_easy_setopt(easy, CURLOPT_SHARE, m_share);
    // An empty name turns the cookie engine on without reading a file: the store was loaded once.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
}

Result<void> CookieJar::save()
{
    std::lock_guard guard(m_writer_mutex);
    if (curl_easy_setopt(m_writer, CURLOPT_COOKIELIST, "FLUSH") != CURLE_OK)
        return make_error(ErrorCode::Io, "cannot write the cookie file");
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
