/*
 * Draws 16 random bytes and encodes them as Z85 text for the bridge key; if either step fails, the
 * error is returned and no builder exists.
 */
#include "shell/shell_builder.hpp"

#include "common/random.hpp"
#include "common/z85.hpp"

#include <array>

namespace vorn::shell {

ShellBuilder::ShellBuilder(std::string key)
    : m_bridge_key(std::move(key))
{
}

Result<ShellBuilder> ShellBuilder::create()
{
    std::array<std::uint8_t, 16> bytes {};
    if (auto filled = fill_random(bytes); !filled)
        return tl::unexpected(filled.error());
    auto key = z85_encode(bytes);
    if (!key)
        return make_error("bridge key could not be encoded");
    return ShellBuilder(std::move(*key));
}

}
