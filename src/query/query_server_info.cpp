/*
 * Asks one server over a fresh UDP socket: it sends a request, takes either the information or a
 * challenge, and answers a challenge once. The inner function returns a Result, and the outer one
 * turns an error into a failed record or writes the caller's address texts into a success, since
 * the parser leaves them empty.
 */
#include "query/query_server_info.hpp"

#include "query/a2s_request.hpp"
#include "query/reply_parser.hpp"
#include "query/udp_socket.hpp"

#include <variant>

namespace vorn::query {

namespace {

Result<ServerInfo> run_query(std::string_view peer, QueryOptions const& options)
{
    // Called twice: first with the stage's prefix, then with the error, whose code is kept.
    auto const prefixed = [](char const* prefix) {
        return [prefix](const Error& error) { return tl::unexpected(Error { error.code, prefix + error.message }); };
    };

    auto socket = UdpSocket::bind_any();
    if (!socket)
        return prefixed("Failed to create socket: ")(socket.error());
    if (auto set = socket->set_receive_timeout(options.receive_timeout); !set)
        return prefixed("Failed to set timeout: ")(set.error());
    if (auto connected = socket->connect(peer); !connected)
        return prefixed("Failed to connect: ")(connected.error());
    if (auto sent = socket->send(info_request()); !sent)
        return prefixed("Failed to send query: ")(sent.error());

    ReceiveBuffer buffer {};
    auto count = socket->receive(buffer);
    if (!count)
        return prefixed("Failed to receive: ")(count.error());
    // Parser errors go back without a prefix, since their texts already say what was wrong with
    // the reply.
    auto reply = interpret_reply(buffer, *count, ReplyRound::First);
    if (!reply)
        return tl::unexpected(reply.error());
    if (auto* info = std::get_if<ServerInfo>(&*reply))
        return std::move(*info);

    if (auto sent = socket->send(challenge_request(std::get<Challenge>(*reply))); !sent)
        return prefixed("Failed to send challenge: ")(sent.error());
    // Cleared again so a short second reply cannot pick up the challenge datagram's bytes.
    buffer.fill(0);
    // The timeout counts per receive, so a challenged query can wait nearly twice as long as the
    // option says.
    count = socket->receive(buffer);
    if (!count)
        return prefixed("Failed to receive after challenge: ")(count.error());
    reply = interpret_reply(buffer, *count, ReplyRound::AfterChallenge);
    if (!reply)
        return tl::unexpected(reply.error());
    // Cannot throw: in this round the parser returns either an error or a ServerInfo.
    return std::get<ServerInfo>(std::move(*reply));
}

}

ServerInfo query_server_info(std::string_view ip, std::string_view port, QueryOptions const& options)
{
    std::string peer;
    peer.reserve(ip.size() + 1 + port.size());
    peer.append(ip).append(1, ':').append(port);

    auto result = run_query(peer, options);
    if (!result)
        return failed_server_info(ip, port, std::move(result.error().message));
    result->ip = ip;
    result->port = port;
    return std::move(*result);
}

}
