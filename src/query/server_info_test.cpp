/*
 * Pins the JSON text that serialize_server_info writes for hand-built records. The failure case
 * compares the whole string, so key order and default values are fixed along with the error text.
 * The other tests search for fragments, which leaves the remaining keys out of their checks. Their
 * inputs cover control characters, multi-byte text and a byte that is not valid UTF-8.
 */
#include "query/server_info.hpp"

#include <gtest/gtest.h>

namespace vorn::query {
namespace {

TEST(SerializeServerInfo, FailureRecordKeepsHostAndPortOnly)
{
    EXPECT_EQ(serialize_server_info(failed_server_info("example.test", "abc", "Failed to connect: invalid port value")),
        R"({"success":false,"error":"Failed to connect: invalid port value","ip":"example.test","port":"abc","name":"","map_name":"",)"
        R"("game":"","players":0,"max_players":0,"bots":0,"real_players":0,"server_type":"","environment":"","password":false,"vac":false,"version":""})");
}

TEST(SerializeServerInfo, EscapesTextsTheStandardWay)
{
    ServerInfo info;
    info.success = true;
    // The length of 14 counts each escape as one byte, and the zero byte is appended separately.
    // 0x7F lies outside the control range that JSON must escape, so the output is expected to hold
    // it raw.
    info.name = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f", 14) + std::string(1, '\0');
    info.map_name = "caf\xC3\xA9 \xE2\x96\x88 \xF0\x9F\x98\x80";
    info.server_type = std::string(1, '\0');
    info.environment = "\xEF\xBF\xBD";
    info.players = 255;
    auto const json = serialize_server_info(info);
    EXPECT_NE(json.find(R"("error":null,)"), std::string::npos);
    EXPECT_NE(json.find(R"("name":"q\"b\\s/\b\f\n\r\t\u0001\u001f)"
                        "\x7f"
                        R"(\u0000")"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("map_name":"caf)"
                        "\xC3\xA9 \xE2\x96\x88 \xF0\x9F\x98\x80"
                        R"(")"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("server_type":"\u0000","environment":")"
                        "\xEF\xBF\xBD"
                        R"(")"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("players":255,)"), std::string::npos) << json;
}

TEST(SerializeServerInfo, InvalidBytesInCallerTextsBecomeReplacementCharacters)
{
    auto const json = serialize_server_info(failed_server_info("bad\xFFhost", "1", "x"));
    EXPECT_NE(json.find("\"ip\":\"bad\xEF\xBF\xBDhost\""), std::string::npos) << json;
}

}
}
