#pragma once

// Helpers of the query tests: bytes from hex, the receive buffer a datagram lands in, the recorded
// datagrams of real servers, and a readable ServerInfo in failure messages.

#include "query/reply_parser.hpp"
#include "query/server_info.hpp"

#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::query {

[[nodiscard]] std::vector<std::uint8_t> hex_bytes(std::string_view hex);
[[nodiscard]] std::vector<std::uint8_t> text_bytes(std::string_view text);
[[nodiscard]] ReceiveBuffer receive_buffer(std::span<const std::uint8_t> datagram);

// Fixture id ("F-I1") to datagram, from testdata/a2s_datagrams.txt.
[[nodiscard]] std::map<std::string, std::vector<std::uint8_t>> const& recorded_datagrams();

void PrintTo(ServerInfo const& info, std::ostream* out);

}
