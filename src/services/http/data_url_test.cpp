/*
 * Runs data: addresses through the decoder and checks the media type, the bytes, the errors and
 * the size bound.
 */
#include "data_url.hpp"

#include <gtest/gtest.h>

using namespace vorn::services::http;

TEST(DataUrl, AnswersLikeABrowser)
{
    struct Case {
        char const* url;
        char const* type;
        // A std::string rather than a C string, since one row's body starts with a NUL byte.
        std::string body;
    };
    Case const cases[] = {
        { "data:,Hello%2C%20World", "text/plain;charset=US-ASCII", "Hello, World" },
        { "data:text/plain;base64,SGVsbG8=", "text/plain", "Hello" },
        { "data:application/json;charset=utf-8,%7B%7D#frag", "application/json;charset=utf-8", "{}" },
        { "data:;base64,AAE=", "text/plain;charset=US-ASCII", std::string("\0\1", 2) },
        { "data:text/html,100%", "text/html", "100%" },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.url);
        auto response = fetch_data_url(test.url);
        ASSERT_TRUE(response) << response.error().message;
        EXPECT_EQ(response->status, 200);
        ASSERT_EQ(response->headers.size(), 1u);
        EXPECT_EQ(response->headers[0].second, test.type);
        EXPECT_EQ(response->body, test.body);
    }
}

TEST(DataUrl, MalformedIsAnError)
{
    // No comma, so there is no data part; the next address has one, but its data is not base64.
    EXPECT_FALSE(fetch_data_url("data:text/plain"));
    EXPECT_FALSE(fetch_data_url("data:;base64,@@@"));
}

TEST(DataUrl, IsHeldToTheBoundOfAnHttpBody)
{
    // Written out as 67108864 bytes instead of using the code's own constant, so that changing the
    // constant shows up here.
    constexpr std::size_t BOUND = 64u << 20;
    {
        auto at_bound = fetch_data_url("data:application/octet-stream," + std::string(BOUND, 'x'));
        ASSERT_TRUE(at_bound) << at_bound.error().message;
        EXPECT_EQ(at_bound->body.size(), BOUND);
        EXPECT_EQ(at_bound->body.find_first_not_of('x'), std::string::npos);
    }
    // Functions rather than strings, so each large address is built only when its turn comes.
    auto plain = [] { return "data:," + std::string(BOUND + 1, 'x'); };
    auto base64 = [] {
        // "AAAA" is three zero bytes.
        std::string url = "data:application/octet-stream;base64,";
        // Three bytes per group: 67108864 / 3 + 1 is 22369622 groups, or 67108866 bytes, two over
        // the bound.
        url.reserve(url.size() + (BOUND / 3 + 1) * 4);
        for (std::size_t bytes = 0; bytes <= BOUND; bytes += 3)
            url += "AAAA";
        return url;
    };
    // The plus turns each lambda into a plain function pointer; the list needs both pairs to have
    // one type.
    for (auto const& [name, url] : { std::pair { "plain", +plain }, std::pair { "base64", +base64 } }) {
        SCOPED_TRACE(name);
        auto over = fetch_data_url(url());
        ASSERT_FALSE(over);
        EXPECT_EQ(over.error().message, "response body too large");
    }
}
