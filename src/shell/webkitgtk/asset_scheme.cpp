/*
 * Answers WebKit's requests for the asset scheme from an AssetServer. Registration hands the
 * context a shared pointer to the server; each request then comes to on_request, which passes it
 * to serve and turns an exception into a failed request. Either way the request is finished before
 * the callback returns.
 */
#include "shell/webkitgtk/asset_scheme.hpp"

#include "shell/webkitgtk/webkit_handles.hpp"

namespace vorn::shell::gtk {

namespace {

void serve(AssetServer const* assets, WebKitURISchemeRequest* request)
{
    char const* path = webkit_uri_scheme_request_get_path(request);
    AssetResponse asset;
    // Without a server the answer is built from a default AssetResponse; a request without a path
    // is served as "/".
    if (assets)
        asset = assets->serve(path ? path : "/");
    // g_bytes_new copies the body, because `asset` ends with this function while WebKit may read
    // the stream later.
    UniqueGBytes bytes(g_bytes_new(asset.body.data(), asset.body.size()));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(asset.body.size())));
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), asset.media_type.c_str());
    SoupHeadersPtr headers(soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE));
    if (asset.content_security_policy)
        soup_message_headers_append(headers.get(), "Content-Security-Policy", asset.content_security_policy->c_str());
    soup_message_headers_append(headers.get(), "Cache-Control", "no-store");
    // The response takes the headers over.
    webkit_uri_scheme_response_set_http_headers(response.get(), headers.release());
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer data)
{
    // The caller is C code, so no exception may leave this callback.
    try {
        serve(static_cast<std::shared_ptr<AssetServer const>*>(data)->get(), request);
    } catch (...) {
        // Finished all the same, so the page's load does not hang.
        UniqueGError error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "the asset could not be served"));
        webkit_uri_scheme_request_finish_error(request, error.get());
    }
}

}

void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<AssetServer const> assets)
{
    auto* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, ASSET_SCHEME);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, ASSET_SCHEME);
    // on_request casts this data back to a pointer to shared_ptr<AssetServer const>, so the type
    // passed here and that cast must change together.
    auto held = user_data(std::move(assets));
    webkit_web_context_register_uri_scheme(context, ASSET_SCHEME, on_request, held.data, held.destroy);
}

}
