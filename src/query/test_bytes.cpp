/*
 * Turns hex, plain text and a file of recorded datagrams into the byte containers the query tests
 * work on. Bad hex or a missing data file throws, so a broken fixture fails the test instead of
 * passing as empty data.
 */
#include "test_bytes.hpp"

#include "reply_builder.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorn::query {

std::vector<std::uint8_t> hex_bytes(std::string_view hex)
{
    auto bytes = fake::parse_hex(hex);
    if (!bytes)
        throw std::invalid_argument("bad hex in test: " + std::string(hex));
    return *bytes;
}

std::vector<std::uint8_t> text_bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

ReceiveBuffer receive_buffer(std::span<const std::uint8_t> datagram)
{
    ReceiveBuffer buffer {};
    // A datagram longer than the buffer is cut to fit; a shorter one leaves the tail as
    // initialised.
    std::copy_n(datagram.begin(), std::min(datagram.size(), buffer.size()), buffer.begin());
    return buffer;
}

std::map<std::string, std::vector<std::uint8_t>> const& recorded_datagrams()
{
    static auto const datagrams = [] {
        std::map<std::string, std::vector<std::uint8_t>> map;
        std::ifstream file(VORN_QUERY_TESTDATA "/a2s_datagrams.txt");
        if (!file)
            throw std::runtime_error("missing testdata/a2s_datagrams.txt");
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line.front() == '#')
                continue;
            std::istringstream fields(line);
            std::string id;
            std::string hex;
            fields >> id >> hex;
            // When an id is repeated, emplace keeps the first datagram.
            map.emplace(id, hex_bytes(hex));
        }
        return map;
    }();
    return datagrams;
}

void PrintTo(ServerInfo const& info, std::ostream* out)
{
    *out << serialize_server_info(info);
}

}
