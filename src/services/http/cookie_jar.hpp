#pragma once

// The HTTP service's cookie store, shared by every request and kept in the cookie file.
//
//   auto jar = CookieJar::open(cookie_path);      // loads the file once
//   (*jar)->attach(easy);                         // before the transfer
//   (*jar)->changed(1);                           // after one whose answer set a cookie
//
// Each request runs on its own easy handle. The handles share one cookie store through a curl
// share object locked with mutexes (any thread may use the jar), so a cookie set by one request
// is seen by the next at once. The store is bounded (cookie_bound.hpp), oldest first: curl keeps no
// age it shows, so the jar gives each cookie one when it first lists it, or lists it changed, and
// writes the file oldest first so the next run starts with the same order.
//
// The file is written by the jar's saver thread alone, once for all the answers that changed the
// store within COOKIE_SAVE_INTERVAL and once more when the jar ends, so no transfer waits for a
// listing or a disk and a normal end loses nothing. Answers that set more cookies since the last
// save than a third of the total bound have it run without waiting for the interval: a flooding
// server would grow the store far past its bound meanwhile, and each cookie curl adds costs time in that.
// A save lists the store (curl holds the share's cookie lock meanwhile), evicts what is over the
// bound and renames the file into place through the atomic writer, so a link planted at the
// file's path is replaced, never written through.

#include "coalesced_task.hpp"
#include "common/error.hpp"
#include "cookie_line.hpp"

#include <array>
#include <atomic>
#include <chrono>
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

// What a crash (kill -9) may lose of the cookies set; listing a full store costs tens of milliseconds.
inline constexpr std::chrono::milliseconds COOKIE_SAVE_INTERVAL { 500 };

class CookieJar {
public:
    [[nodiscard]] static Result<std::shared_ptr<CookieJar>> open(std::filesystem::path const& file);
    // Saves what changed since the last save.
    ~CookieJar();
    CookieJar(CookieJar const&) = delete;
    CookieJar& operator=(CookieJar const&) = delete;

    // Makes `easy` read and store cookies here.
    void attach(CURL* easy) const;
    // Has the saver list and write the store soon. Call it after an answer that set cookies, with
    // the count of its Set-Cookie headers: nothing else adds to the store.
    void changed(std::size_t cookies_set);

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
    [[nodiscard]] Result<Trimmed> load();
    // The live cookies of curl's list `lines`, oldest first, viewing the list.
    std::vector<CookieLine> aged(curl_slist const* lines);
    // Evicts what is over the bound, then writes every cookie to the file when that differs from
    // the last save.
    [[nodiscard]] Result<void> save();
    void save_and_report();

    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    CURLSH* m_share { nullptr };
    // m_writer and what follows are the saver's alone once it runs (before, `open`'s).
    CURL* m_writer { nullptr };
    std::filesystem::path m_file;
    // By the line as curl lists it: a cookie set again with anything changed is a new line, and new.
    std::unordered_map<std::string, Age, TextHash, std::equal_to<>> m_ages;
    std::uint64_t m_next_age { 0 };
    std::uint64_t m_listing { 0 };
    std::string m_saved;
    // Set-Cookie headers since the last listing began.
    std::atomic<std::size_t> m_unlisted { 0 };
    // Declared last and ended first, in the destructor: its last run uses all of the above.
    std::unique_ptr<CoalescedTask> m_saver;
};

}
