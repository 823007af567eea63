#pragma once

// Asks one game server for its current information. Blocking; every failure comes back as a
// record with `success` false and an English error text, never as an exception of its own.
//
//   ServerInfo info = query_server_info("127.0.0.1", "27015");
//   auto json = server_info_json(std::move(info));   // what the page receives

#include "query/server_info.hpp"

#include <chrono>
#include <string>
#include <string_view>

namespace vorn::query {

struct QueryOptions {
    // Per receive; tests shorten it.
    std::chrono::microseconds receive_timeout { std::chrono::seconds(5) };
};

[[nodiscard]] ServerInfo query_server_info(std::string_view ip, std::string_view port, QueryOptions const& options = {});

}
