#pragma once

// The HTTP service's cookie store, shared by every request and kept in the cookie file.
//
//   auto jar = CookieJar::open(cookie_path);      // loads the file once
//   (*jar)->attach(easy);                         // before the transfer
//   (void)(*jar)->save();                         // after one whose answer set a cookie
//
// Each request runs on its own easy handle. The handles share one cookie store through a curl
// share object locked with mutexes (any thread may use the jar), so a cookie set by one request
// is seen by the next at once. The store is bounded (cookie_bound.hpp), oldest first: curl keeps no
// age it shows, so the jar gives each cookie one when it first lists it, or lists it changed, and
// writes the file oldest first so the next run starts with the same order. The file is written
// only through `save`: the store is listed under a lock and renamed into place by the atomic
// writer, so saves land in order and a link planted at the file's path is replaced, never written
// through.

#include "common/error.hpp"
#include "cookie_line.hpp"

#include <array>
#include <cstdint>
#include <curl/curl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorn::services::http {

class CookieJar {
public:
    [[nodiscard]] static Result<std::shared_ptr<CookieJar>> open(std::filesystem::path const& file);
    ~CookieJar();
    CookieJar(CookieJar const&) = delete;
    CookieJar& operator=(CookieJar const&) = delete;

    // Makes `easy` read and store cookies here.
    void attach(CURL* easy) const;
    // Evicts what is over the bound, then writes every cookie to the file when the store changed
    // since the last save. Listing the store costs time in its size, so call it only after an
    // answer that set a cookie: nothing else adds to the store.
    [[nodiscard]] Result<void> save();

private:
    struct Age {
        std::uint64_t order;
        // The listing that last saw it.
        std::uint64_t listing;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
    };
    enum class Trimmed {
        No,
        Yes,
    };

    CookieJar() = default;
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self);
    static void unlock(CURL*, curl_lock_data data, void* self);
    // Hands curl the file's cookies within the bound, the older first.
    Trimmed load(std::string_view text);
    // The live cookies of curl's list `lines`, oldest first, viewing the list.
    std::vector<CookieLine> aged(curl_slist const* lines);

    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    CURLSH* m_share { nullptr };
    CURL* m_writer { nullptr };
    std::mutex m_writer_mutex; // guards m_writer's saves, m_ages, m_next_age, m_listing and m_saved
    std::filesystem::path m_file;
    // By the line as curl lists it: a cookie set again with anything changed is a new line, and new.
    std::unordered_map<std::string, Age, TextHash, std::equal_to<>> m_ages;
    std::uint64_t m_next_age { 0 };
    std::uint64_t m_listing { 0 };
    std::string m_saved;
};

}
