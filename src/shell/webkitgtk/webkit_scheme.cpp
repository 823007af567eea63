/*
 * Answers a page's request for the application's own scheme from the configured assets, with a
 * status, a media type and headers. It runs inside the scheme callback set up in run(), which
 * finishes the request with an error if this throws.
 */
#include "shell/webkitgtk/webkit_internal.hpp"

#include <libsoup/soup.h>

namespace vorn::shell::gtk {

void WebKitShell::on_scheme_request(WebKitURISchemeRequest* request)
{
    char const* path = webkit_uri_scheme_request_get_path(request);
    AssetResponse asset;
    if (m_config.assets)
        asset = m_config.assets->serve(path ? path : "/");
    // Copies the body, so the stream does not depend on the local asset after this returns.
    auto* bytes = g_bytes_new(asset.body.data(), asset.body.size());
    auto* stream = g_memory_input_stream_new_from_bytes(bytes);
    auto* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset.body.size()));
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, asset.media_type.c_str());
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    if (asset.content_security_policy)
        soup_message_headers_append(headers, "Content-Security-Policy", asset.content_security_policy->c_str());
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    // The response takes over the headers, which is why they are not released below with the rest.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}
