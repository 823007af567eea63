#pragma once

// Pure decoding of a server's reply, with no socket in sight. Every read is bounded by the
// 1,400-byte receive buffer: bytes past the datagram read as the buffer's zeros, and a field
// that would lie past the buffer's end keeps its empty or zero value.
//
//   ReceiveBuffer buffer {};                       // zeroed before the datagram lands in it
//   std::size_t count = receive_into(buffer);
//   auto reply = interpret_reply(buffer, count, ReplyRound::First);
//   if (!reply) fail(reply.error().message);
//   else if (auto* challenge = std::get_if<Challenge>(&*reply)) answer(*challenge);
//   else use(std::get<ServerInfo>(*reply));         // ip and port still empty

#include "common/error.hpp"
#include "query/a2s_request.hpp"
#include "query/server_info.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace vorn::query {

inline constexpr std::size_t RECEIVE_BUFFER_SIZE = 1400;
using ReceiveBuffer = std::array<std::uint8_t, RECEIVE_BUFFER_SIZE>;

struct CString {
    std::string text;
    std::size_t next { 0 };
};

// The zero-terminated text at `start` (to the buffer's end when no zero follows), decoded as UTF-8
// with U+FFFD for every invalid sequence; `next` is the index just past its terminator.
[[nodiscard]] CString read_cstring(ReceiveBuffer const& buffer, std::size_t start);

enum class ReplyRound {
    First,
    AfterChallenge,
};

using Reply = std::variant<Challenge, ServerInfo>;

// `count` is the datagram's length, at most the buffer's size. Only the first round may answer a
// challenge; in the round after it a challenge is just a reply of the wrong type.
[[nodiscard]] Result<Reply> interpret_reply(ReceiveBuffer const& buffer, std::size_t count, ReplyRound round);

}
