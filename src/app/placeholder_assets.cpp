#include "app/placeholder_assets.hpp"

namespace vorn::app {

namespace {

class PlaceholderAssets final : public shell::AssetServer {
public:
    explicit PlaceholderAssets(std::string policy)
        : m_policy(std::move(policy) + "; script-src 'self'")
    {
    }

    shell::AssetResponse serve(std::string_view) const override
    {
        static constexpr std::string_view PAGE = "<!doctype html><html lang=\"en\"><head><meta charset=\"UTF-8\">"
                                                 "<title>desktop</title></head><body><div id=\"root\">Vorn Server Browser</div></body></html>";
        return { std::vector<std::uint8_t>(PAGE.begin(), PAGE.end()), "text/html", m_policy };
    }

private:
    std::string m_policy;
};

}

std::unique_ptr<shell::AssetServer const> make_placeholder_assets(std::string security_policy)
{
    return std::make_unique<PlaceholderAssets>(std::move(security_policy));
}

}
