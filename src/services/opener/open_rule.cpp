/*
 * Checks a text against the shell-open pattern with PCRE2. The pattern is compiled on the first
 * check and kept for the process, while each check gets match data of its own. A pattern that does
 * not compile, a failed allocation and a failed match all end in the same refusal.
 */
#include "open_rule.hpp"

// Must come before pcre2.h, which uses it to map the generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <memory>
#include <pcre2.h>
#include <string>

namespace vorn::services::opener {

namespace {

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

std::string anchored_rule()
{
    // The rule's alternatives sit in one outer group, so both anchors bind every one of them.
    return "^" + std::string(SHELL_OPEN_RULE) + "$";
}

// Unicode word characters, "$" only at the very end, "." never across a line break.
pcre2_code* compile_rule()
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    auto pattern = anchored_rule();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): PCRE2 takes its own code-unit type.
    return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(), PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
}

}

Result<void> check_open_rule(std::string_view text)
{
    static const std::unique_ptr<pcre2_code, CodeDeleter> rule(compile_rule());
    auto refusal = [] {
        return make_error(ErrorCode::NotAllowed, "Scoped command argument at position 0 was found, but failed regex validation " + anchored_rule());
    };
    if (!rule)
        return refusal();
    std::unique_ptr<pcre2_match_data, MatchDeleter> match(pcre2_match_data_create_from_pattern(rule.get(), nullptr));
    if (!match)
        return refusal();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): PCRE2 takes its own code-unit type.
    int found = pcre2_match(rule.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match.get(), nullptr);
    // Negative covers errors as well as "no match", so text that is not valid UTF-8 is refused
    // too.
    if (found < 0)
        return refusal();
    return {};
}

}
