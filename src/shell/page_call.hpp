#pragma once

// One call from a page, as the command handler sees it.

#include "common/error.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace vorn::shell {

class AppHandle;

// A value resolves the page's promise; an error's message rejects it as a plain JSON string.
// Ordered, so a record reaches the page with its keys in declaration order.
using CommandResult = Result<nlohmann::ordered_json>;

// Settles one page call exactly once; later answers are ignored. Safe to copy and to call from any thread.
class Answer {
public:
    using Sink = std::function<void(CommandResult)>;
    explicit Answer(Sink sink);
    void operator()(CommandResult result) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Arguments arrive as a JSON object, or as raw bytes when the page sent a binary body.
using CallArguments = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

struct PageCall {
    std::string name;
    CallArguments args;
    std::string window_label;
    std::string page_url;
    std::shared_ptr<AppHandle> app;
    Answer answer;
};

// Answers whether it took the call; when it did not, the shell rejects it as not found.
using CommandHandler = std::function<bool(PageCall)>;

}
