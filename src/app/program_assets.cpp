#include "app/program_shell_parts.hpp"

#include "app/app_context.hpp"
#include "assets/asset_request.hpp"
#include "assets/program_assets.hpp"

#include <cstdio>

namespace vorn::app {

namespace {

class ProgramAssetServer final : public shell::AssetServer {
public:
    ProgramAssetServer()
        : m_table(assets::program_asset_data())
        , m_policy(program_security_policy())
    {
    }

    shell::AssetResponse serve(std::string_view request_path) const override
    {
        auto answer = assets::serve_asset_request(m_table, request_path, m_policy);
        if (!answer) {
            // Only a damaged build gets here: not even the page shell decompresses.
            std::fprintf(stderr, "[Assets] %s\n", answer.error().message.c_str());
            return { {}, "text/plain", std::nullopt };
        }
        return { std::move(answer->body), std::move(answer->media_type), std::move(answer->content_security_policy) };
    }

private:
    assets::EmbeddedAssetTable m_table;
    std::string m_policy;
};

}

std::unique_ptr<shell::AssetServer const> make_program_asset_server() { return std::make_unique<ProgramAssetServer>(); }

}
