#pragma once

// The HTTP service's cookie store, shared by every request and kept in the cookie file.
//
//   auto jar = CookieJar::open(cookie_path);      // loads the file once
//   (*jar)->attach(easy);                         // before the transfer
//   (void)(*jar)->save();                         // after it
//
// Each request runs on its own easy handle. The handles share one cookie store through a curl
// share object locked with mutexes (any thread may use the jar), so a cookie set by one request
// is seen by the next at once. The file is written only through `save`: the
// store is exported under a lock and renamed into place by the atomic writer, so saves land in
// order and a link planted at the file's path is replaced, never written through.

#include "common/error.hpp"

#include <array>
#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace vorn::services::http {

class CookieJar {
public:
    [[nodiscard]] static Result<std::shared_ptr<CookieJar>> open(const std::filesystem::path& file);
    ~CookieJar();
    CookieJar(const CookieJar&) = delete;
    CookieJar& operator=(const CookieJar&) = delete;

    // Makes `easy` read and store cookies here.
    void attach(CURL* easy) const;
    // Writes every cookie to the file when the store changed since the last save.
    [[nodiscard]] Result<void> save();

private:
    CookieJar() = default;
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self);
    static void unlock(CURL*, curl_lock_data data, void* self);
    // The store in the cookie file's format, curl's own lines.
    std::string export_text();

    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    CURLSH* m_share { nullptr };
    CURL* m_writer { nullptr };
    std::mutex m_writer_mutex; // guards m_writer's saves and m_saved
    std::filesystem::path m_file;
    std::string m_saved;
};

}
