/*
 * Builds both requests as fixed-size byte arrays that can be computed at compile time; the second
 * repeats the first and appends the challenge, so the common layout is written only once.
 */
#pragma once

// The server information request and its answer to a challenge:
//
//   auto first = info_request();                  // 25 bytes
//   auto second = challenge_request(challenge);   // the same 25 bytes plus the 4 challenge bytes

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorn::query {

// Four bytes 0xFF, one byte 0x54, 19 characters and a closing zero: 4 + 1 + 19 + 1 = 25.
inline constexpr std::size_t INFO_REQUEST_SIZE = 25;
inline constexpr std::size_t CHALLENGE_REQUEST_SIZE = INFO_REQUEST_SIZE + 4;

using Challenge = std::array<std::uint8_t, 4>;

[[nodiscard]] constexpr std::array<std::uint8_t, INFO_REQUEST_SIZE> info_request()
{
    constexpr char payload[] = "Source Engine Query";
    std::array<std::uint8_t, INFO_REQUEST_SIZE> request {};
    request[0] = request[1] = request[2] = request[3] = 0xFF;
    request[4] = 0x54;
    // sizeof counts the literal's own zero, so the loop copies 19 characters, to positions 5 to
    // 23.
    for (std::size_t i = 0; i + 1 < sizeof payload; ++i)
        request[5 + i] = static_cast<std::uint8_t>(payload[i]);
    request[INFO_REQUEST_SIZE - 1] = 0;
    return request;
}

[[nodiscard]] constexpr std::array<std::uint8_t, CHALLENGE_REQUEST_SIZE> challenge_request(Challenge const& challenge)
{
    std::array<std::uint8_t, CHALLENGE_REQUEST_SIZE> request {};
    auto const first = info_request();
    for (std::size_t i = 0; i < first.size(); ++i)
        request[i] = first[i];
    // Copied in the order given, without byte swapping, to positions 25 to 28.
    for (std::size_t i = 0; i < challenge.size(); ++i)
        request[INFO_REQUEST_SIZE + i] = challenge[i];
    return request;
}

}
