#include "permissions/shell_open_rule.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <cstdint>
#include <memory>
#include <pcre2.h>

namespace vorn::permissions {

namespace {

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct ContextDeleter {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

constexpr std::uint32_t k_match_limit = 100000;

Code compile_rule()
{
    std::unique_ptr<pcre2_compile_context, ContextDeleter> context(pcre2_compile_context_create(nullptr));
    if (!context)
        return nullptr;
    // Every Unicode line break ends what "." may take, not only "\n".
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANY);
    auto pattern = anchored_shell_open_rule();
    int error = 0;
    PCRE2_SIZE offset = 0;
    return Code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
        PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error, &offset, context.get()));
}

pcre2_code const* rule()
{
    static const Code code = compile_rule();
    return code.get();
}

bool matches(std::string_view text)
{
    auto const* code = rule();
    if (!code)
        return false;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(pcre2_match_data_create_from_pattern(code, nullptr));
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> context(pcre2_match_context_create(nullptr));
    if (!data || !context)
        return false;
    // A text that matches does so without backtracking; only one that cannot match (a line break
    // deep in a long tail) backtracks, so a small limit keeps the event loop free.
    pcre2_set_match_limit(context.get(), k_match_limit);
    // Any failure (no match, invalid UTF-8, the match limit) refuses the text.
    return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data.get(), context.get()) >= 0;
}

}

std::string anchored_shell_open_rule()
{
    return "^" + std::string(SHELL_OPEN_RULE) + "$";
}

Result<void> check_shell_open(std::string_view text)
{
    if (matches(text))
        return {};
    return make_error(ErrorCode::NotAllowed,
        "Scoped command argument at position 0 was found, but failed regex validation " + anchored_shell_open_rule());
}

}
