/*
 * Reads one local-storage item straight from the engine's SQLite file, without a page. The origin
 * is turned into a file name, the file is looked up in the context's local-storage folder and
 * opened read-only, and the value is converted from UTF-16 to UTF-8. Each step that fails ends in
 * nullopt.
 */
#include "shell/webkitgtk/page_storage.hpp"

#include "common/glib_ptr.hpp"

#include <filesystem>
#include <memory>
#include <sqlite3.h>

namespace vorn::shell::gtk {

namespace {

// The statement is declared after the database and so destroyed before it; sqlite3_close refuses
// to close a connection that still has statements.
struct CloseDatabase {
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The engine names an origin's store by its scheme, host and port (0 for the scheme's own).
std::optional<std::string> store_name(std::string_view origin)
{
    std::string text(origin);
    GUri* raw = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!raw)
        return std::nullopt;
    std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(raw, g_uri_unref);
    char const* scheme = g_uri_get_scheme(uri.get());
    char const* host = g_uri_get_host(uri.get());
    if (!scheme || !host || !*host)
        return std::nullopt;
    int port = g_uri_get_port(uri.get());
    return std::string(scheme) + "_" + host + "_" + std::to_string(port < 0 ? 0 : port) + ".localstorage";
}

}

std::optional<std::string> stored_page_item(WebKitWebContext* context, std::string_view origin, std::string_view key, std::size_t limit)
{
    auto name = store_name(origin);
    if (!context || !name)
        return std::nullopt;
    char const* folder = webkit_website_data_manager_get_local_storage_directory(webkit_web_context_get_website_data_manager(context));
    if (!folder)
        return std::nullopt;
    auto file = std::filesystem::path(folder) / *name;
    // Taking an error code keeps a failed lookup from throwing.
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing))
        return std::nullopt;
    sqlite3* raw_database = nullptr;
    int opened = sqlite3_open_v2(file.c_str(), &raw_database, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand back a handle even when opening fails, so it is owned before the result is
    // checked.
    Database database(raw_database);
    if (opened != SQLITE_OK)
        return std::nullopt;
    // The store keeps each value as UTF-16 in the machine's order.
    sqlite3_stmt* raw_statement = nullptr;
    constexpr std::string_view query = "SELECT value FROM ItemTable WHERE key = ?";
    if (sqlite3_prepare_v2(database.get(), query.data(), static_cast<int>(query.size()), &raw_statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    Statement statement(raw_statement);
    if (sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) != SQLITE_OK
        || sqlite3_step(statement.get()) != SQLITE_ROW)
        return std::nullopt;
    auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0));
    auto const* units = static_cast<gunichar2 const*>(sqlite3_column_blob(statement.get(), 0));
    // The limit counts stored bytes, two per UTF-16 unit: 65536 bytes hold 32768 units. An odd
    // size cannot be UTF-16.
    if (bytes % 2 != 0 || bytes > limit || (!units && bytes > 0))
        return std::nullopt;
    // SQLite gives a null pointer for an empty blob, so zero length is answered before the
    // conversion.
    if (bytes == 0)
        return std::string();
    UniqueGChar text(g_utf16_to_utf8(units, static_cast<glong>(bytes / 2), nullptr, nullptr, nullptr));
    if (!text)
        return std::nullopt;
    return std::string(text.get());
}

}
