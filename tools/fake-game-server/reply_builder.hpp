#pragma once

// Builds the datagrams a game server sends, independent of the client code it tests:
//
//   FakeServerInfo info;
//   info.name = "Test";
//   std::vector<std::uint8_t> reply = build_info_reply(info);      // FF FF FF FF 49 ...
//   auto challenge = build_challenge_reply({ 1, 2, 3, 4 });         // FF FF FF FF 41 01 02 03 04

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::fake {

struct FakeServerInfo {
    std::uint8_t protocol { 17 };
    std::string name { "Vorn Test Server" };
    std::string map { "de_dust2" };
    std::string folder { "csgo" };
    std::string game { "Counter-Strike 2" };
    std::uint16_t app_id { 730 };
    std::uint8_t players { 10 };
    std::uint8_t max_players { 32 };
    std::uint8_t bots { 2 };
    std::uint8_t server_type { 'd' };
    std::uint8_t environment { 'l' };
    bool password { false };
    bool vac { true };
    std::string version { "1.40.2.3" };
};

using ChallengeBytes = std::array<std::uint8_t, 4>;

[[nodiscard]] std::vector<std::uint8_t> build_info_reply(FakeServerInfo const& info);
[[nodiscard]] std::vector<std::uint8_t> build_challenge_reply(ChallengeBytes const& challenge);

// A bare request is 25 bytes; one answering a challenge carries 4 more.
[[nodiscard]] bool is_info_request(std::span<const std::uint8_t> datagram);

// Lower- or upper-case hex, blanks ignored; nullopt for anything else or an odd digit count.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> parse_hex(std::string_view text);

}
