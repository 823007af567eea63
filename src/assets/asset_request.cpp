/*
 * Decodes the request path, tries its candidate keys in order and answers with the first asset
 * that decompresses.
 */
#include "assets/asset_request.hpp"

#include "assets/media_type.hpp"
#include "assets/request_path.hpp"

namespace vorn::assets {

Result<AssetAnswer> serve_asset_request(EmbeddedAssetTable const& table, std::string_view request_path, std::string_view configured_policy)
{
    auto path = decode_request_path(request_path);
    std::string last_failure = "no asset answers " + path;
    for (auto& key : candidate_keys(path)) {
        if (!table.contains(key))
            continue;
        // A stream that cannot be decompressed counts as missing; the next candidate answers.
        auto bytes = table.get(key);
        if (!bytes) {
            last_failure = bytes.error().message;
            continue;
        }
        AssetAnswer answer;
        // The type comes from the requested path and the bytes, not from the key, which may be a
        // fallback page.
        answer.media_type = std::string(answer_media_type(path, *bytes));
        if (key.ends_with(".html")) {
            auto sources = table.sources_for(key);
            answer.content_security_policy = page_security_policy(configured_policy, sources);
        }
        // Moved last, since the .html test and the source lookup above still read the key.
        answer.key = std::move(key);
        answer.body = std::move(*bytes);
        return answer;
    }
    // Carries the last decompression failure if there was one.
    return make_error(ErrorCode::NotFound, last_failure);
}

}
