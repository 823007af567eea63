// libFuzzer target for the server reply parser: any datagram, in either round, must give an error
// text or a record whose counts obey the count rule and whose JSON is valid UTF-8.

#include "query/reply_parser.hpp"
#include "query/server_info.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

using namespace vorn::query;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void check_record(ServerInfo const& info)
{
    check(info.success && !info.error);
    check(info.players >= 0 && info.players <= 255 && info.bots >= 0 && info.bots <= 255);
    check(info.max_players >= 0 && info.max_players <= 67);
    check(info.real_players == std::max(info.players - info.bots, 0));
    // The strict handler throws on invalid UTF-8, which would end the run as a finding.
    auto const strict = nlohmann::json(info.name).dump() + nlohmann::json(info.map_name).dump() + nlohmann::json(info.game).dump()
        + nlohmann::json(info.server_type).dump() + nlohmann::json(info.environment).dump() + nlohmann::json(info.version).dump();
    auto const parsed = nlohmann::json::parse(serialize_server_info(info));
    check(parsed.size() == 16 && parsed["name"] == info.name && parsed["version"] == info.version);
    check(!strict.empty());
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // The receive step refuses longer datagrams before they reach the parser.
    if (size > RECEIVE_BUFFER_SIZE)
        return -1;
    // On the heap and exactly the buffer's size, so AddressSanitizer sees any read past its end.
    auto buffer = std::make_unique<ReceiveBuffer>();
    std::copy_n(data, size, buffer->begin());
    for (auto const round : { ReplyRound::First, ReplyRound::AfterChallenge }) {
        auto const reply = interpret_reply(*buffer, size, round);
        if (!reply) {
            check(!reply.error().message.empty());
            continue;
        }
        if (auto const* info = std::get_if<ServerInfo>(&*reply))
            check_record(*info);
        else
            check(round == ReplyRound::First && size >= 9 && (*buffer)[4] == 0x41);
    }
    return 0;
}
