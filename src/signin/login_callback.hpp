#pragma once

// Recognises the sign-in callback among the sign-in window's navigations.
//
//   auto callback = read_login_callback("tamel://auth/callback?token=abc");
//   callback->logged_url;     // "tamel://auth/callback": never the query or fragment
//   callback->payload_text;   // the event's JSON text, or nullopt when nothing is to be emitted

#include "common/url/url.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vorn::signin {

inline constexpr std::string_view LOGIN_CALLBACK_PREFIX = "tamel://auth/callback";
// The shell registers it and never loads it, so the window learns of a callback only from its own
// top-level document (login_window_settings).
inline constexpr std::string_view LOGIN_CALLBACK_SCHEME = "tamel";
static_assert(LOGIN_CALLBACK_PREFIX.starts_with(LOGIN_CALLBACK_SCHEME) && LOGIN_CALLBACK_PREFIX[LOGIN_CALLBACK_SCHEME.size()] == ':');

struct LoginCallback {
    std::string logged_url;
    std::optional<std::string> payload_text;
};

using UrlParser = Result<url::Url> (*)(std::string_view);

// Whether `sender`, the address that sent the window to a callback, is of the sign-in's site: an
// http(s) address on the host of `login_url`, the address the sign-in was opened at, on any port,
// and over https when that address is https.
//
//   sent_by_sign_in_site("https://servers.example:8443/auth/callback", "https://servers.example/auth/steam/login");  // true
//   sent_by_sign_in_site("https://forum.example/", "https://servers.example/");                                   // false
//   sent_by_sign_in_site("http://servers.example/", "https://servers.example/");                                  // false
[[nodiscard]] bool sent_by_sign_in_site(std::string_view sender, std::string_view login_url);

// The line telling that a callback was refused for its sender: it names the hosts only, never a
// path or query, which may carry a secret.
//
//   refused_sender_line("https://evil.test/x?code=1", "https://servers.example/");
//   // "[Login] Callback refused: sent from evil.test, not from the sign-in's site servers.example"
//   refused_sender_line("http://servers.example/x", "https://servers.example/");
//   // "... sent from http://servers.example, not from the sign-in's site https://servers.example"
[[nodiscard]] std::string refused_sender_line(std::string_view sender, std::string_view login_url);

// nullopt: not a callback, so the navigation goes ahead untouched. The parser is a parameter so a
// test can see which texts reach it.
[[nodiscard]] std::optional<LoginCallback> read_login_callback(std::string_view url, UrlParser parse = url::parse_url);

}
