#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::services::http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What the page's fetch does with a 3xx answer.
enum class RedirectMode {
    Follow,
    Error,
    Manual,
};

struct FetchRequest {
    std::string method { "GET" };
    std::string url;
    HeaderList headers;
    // Raw bytes; empty with `has_body` false means no body at all.
    std::string body;
    bool has_body { false };
    RedirectMode redirect { RedirectMode::Follow };
    int max_redirections { 20 };
    std::chrono::milliseconds connect_timeout { 30'000 };
    // Whole exchange, redirects included. Every caller of the page sends its own; this only keeps
    // one that forgets from holding its user for minutes.
    std::chrono::milliseconds timeout { 60'000 };
};

struct FetchResponse {
    long status { 0 };
    std::string status_text;
    // The address that answered, after redirects.
    std::string url;
    HeaderList headers;
    std::string body;
};

}
