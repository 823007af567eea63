#include "data_url.hpp"

#include <gtest/gtest.h>

using namespace vorn::services::http;

TEST(DataUrl, AnswersLikeABrowser)
{
    struct Case {
        char const* url;
        char const* type;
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
    EXPECT_FALSE(fetch_data_url("data:text/plain"));
    EXPECT_FALSE(fetch_data_url("data:;base64,@@@"));
}
