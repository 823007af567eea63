#include "common/url/site.hpp"

#include <libpsl.h>
#include <memory>

namespace vorn::url {

namespace {

psl_ctx_t const* suffix_list()
{
    // The newer of libpsl's built-in list and the system's copy, read once for the whole run.
    static std::unique_ptr<psl_ctx_t, decltype(&psl_free)> const latest(psl_latest(nullptr), &psl_free);
    // Without either, every host is its own site: nothing is joined that should not be.
    return latest ? latest.get() : psl_builtin();
}

bool is_ip_address(std::string_view host)
{
    if (host.starts_with('['))
        return true;
    // The parser reads every host whose last label is a number as an IPv4 address.
    auto last = host.substr(host.find_last_of('.') + 1);
    return !last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos;
}

}

std::optional<std::string> registrable_domain(std::string_view host)
{
    if (host.empty() || is_ip_address(host))
        return std::nullopt;
    // libpsl matches no suffix rule across a final dot ("a.github.io." would give "github.io."),
    // so the dot is set aside and put back, as the URL Standard does.
    bool const trailing_dot = host.ends_with('.');
    std::string name(trailing_dot ? host.substr(0, host.size() - 1) : host);
    // The rules are lower-case; the parser's hosts already are, others are not read wrongly.
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    auto const* list = suffix_list();
    char const* found = list && !name.empty() ? psl_registrable_domain(list, name.c_str()) : nullptr;
    if (!found)
        return std::nullopt;
    std::string domain(found);
    if (trailing_dot)
        domain += '.';
    return domain;
}

bool same_site(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return false;
    auto domain = registrable_domain(a);
    if (!domain)
        return a == b;
    return domain == registrable_domain(b);
}

}
