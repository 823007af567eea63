#pragma once

// Owning handles for GLib objects, for every folder that holds them. A constructor adopts a
// reference; `ref` adds one. Nothing outside this header calls an unref or free by hand.
//
//   GObjectPtr<GAppInfo> handler(g_app_info_get_default_for_uri_scheme("steam"));
//   auto view = ref_sink(WEBKIT_WEB_VIEW(webkit_web_view_new()));
//   using UserScriptPtr = GlibPtr<WebKitUserScript, webkit_user_script_ref, webkit_user_script_unref>;
//   connect_signal<void(GtkApplication*)>(app, "activate", [weak](GtkApplication*) { ... });
//   invoke_on_main([reply = std::move(reply)] { ... });   // once, on the event-loop thread

#include <functional>
#include <glib-object.h>
#include <memory>
#include <utility>
#include <vector>

namespace vorn {

// A reference-counted GLib handle: `Ref` adds a reference, `Unref` drops one.
template<class T, T* (*Ref)(T*), void (*Unref)(T*)>
class GlibPtr {
public:
    GlibPtr() = default;
    explicit GlibPtr(T* adopted)
        : m_ptr(adopted)
    {
    }
    [[nodiscard]] static GlibPtr ref(T* object) { return GlibPtr(object ? Ref(object) : nullptr); }

    GlibPtr(GlibPtr&& other) noexcept
        : m_ptr(std::exchange(other.m_ptr, nullptr))
    {
    }
    GlibPtr& operator=(GlibPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_ptr = std::exchange(other.m_ptr, nullptr);
        }
        return *this;
    }
    GlibPtr(GlibPtr const&) = delete;
    GlibPtr& operator=(GlibPtr const&) = delete;
    ~GlibPtr() { reset(); }

    void reset()
    {
        if (m_ptr)
            Unref(std::exchange(m_ptr, nullptr));
    }
    // For calls that take the reference over ("transfer full").
    [[nodiscard]] T* release() { return std::exchange(m_ptr, nullptr); }
    [[nodiscard]] T* get() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr { nullptr };
};

namespace glib_detail {

template<class T>
T* object_ref(T* object)
{
    return static_cast<T*>(g_object_ref(object));
}

template<class T>
void object_unref(T* object)
{
    g_object_unref(object);
}

}

template<class T>
using GObjectPtr = GlibPtr<T, glib_detail::object_ref<T>, glib_detail::object_unref<T>>;

// Floating references (widgets not yet in a container) are sunk once, then owned.
template<class T>
[[nodiscard]] GObjectPtr<T> ref_sink(T* object)
{
    return GObjectPtr<T>(object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr);
}

using UniqueGBytes = GlibPtr<GBytes, g_bytes_ref, g_bytes_unref>;
using GVariantPtr = GlibPtr<GVariant, g_variant_ref, g_variant_unref>;

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using UniqueGChar = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
using UniqueGError = std::unique_ptr<GError, GErrorDeleter>;

// A list of g_malloc'd strings, as file choosers answer.
struct GStringListDeleter {
    void operator()(GSList* list) const { g_slist_free_full(list, g_free); }
};
using UniqueGStringList = std::unique_ptr<GSList, GStringListDeleter>;

// A NULL-ended array of g_malloc'd strings (GStrv), as g_get_environ answers.
struct GStrvDeleter {
    void operator()(char** strings) const { g_strfreev(strings); }
};
using UniqueGStrv = std::unique_ptr<char*, GStrvDeleter>;

namespace glib_detail {

template<class Signature>
struct SignalThunk;

template<class R, class... Args>
struct SignalThunk<R(Args...)> {
    template<class Fn>
    static R call(Args... args, gpointer data)
    {
        return (*static_cast<Fn*>(data))(args...);
    }
};

}

// Connects a callable to a signal whose handler has `Signature` (the user-data argument left
// out). The callable lives exactly as long as the connection. It must not throw: nothing may
// unwind into GLib.
template<class Signature, class Fn>
gulong connect_signal(gpointer instance, char const* signal, Fn fn, GConnectFlags flags = GConnectFlags(0))
{
    return g_signal_connect_data(
        instance, signal, G_CALLBACK(&glib_detail::SignalThunk<Signature>::template call<Fn>),
        new Fn(std::move(fn)), [](gpointer data, GClosure*) { delete static_cast<Fn*>(data); }, flags);
}

// Connections a C++ object made and ends with itself, so no handler outlives what it captured.
// The instances must outlive this list (hold a reference to them, declared before it).
class SignalConnections {
public:
    SignalConnections() = default;
    SignalConnections(SignalConnections const&) = delete;
    SignalConnections& operator=(SignalConnections const&) = delete;
    ~SignalConnections() { disconnect_all(); }

    template<class Signature, class Fn>
    gulong connect(gpointer instance, char const* signal, Fn fn)
    {
        auto id = connect_signal<Signature>(instance, signal, std::move(fn));
        m_connections.emplace_back(instance, id);
        return id;
    }
    void disconnect(gpointer instance, gulong id)
    {
        // A disposed instance has already dropped its handlers.
        if (g_signal_handler_is_connected(instance, id))
            g_signal_handler_disconnect(instance, id);
    }
    // Those on `instance` only; the others stay.
    void disconnect_from(gpointer instance)
    {
        std::erase_if(m_connections, [&](auto const& connection) {
            if (connection.first != instance)
                return false;
            disconnect(connection.first, connection.second);
            return true;
        });
    }
    void disconnect_all()
    {
        for (auto [instance, id] : std::exchange(m_connections, {}))
            disconnect(instance, id);
    }

private:
    std::vector<std::pair<gpointer, gulong>> m_connections;
};

namespace glib_detail {

template<class Fn>
gboolean run_once(gpointer data)
{
    (*static_cast<Fn*>(data))();
    return G_SOURCE_REMOVE;
}

template<class Fn>
void destroy(gpointer data)
{
    delete static_cast<Fn*>(data);
}

}

// Runs `work` once on the thread that runs the default main context: at once when that is the
// calling thread, otherwise at the loop's next turn. Work the loop never runs is never run
// elsewhere either (it is destroyed unrun, or with the context). `work` may be move-only; it must
// not throw.
template<class Fn>
void invoke_on_main(Fn work)
{
    // The loop's thread owns the default context for the whole run.
    if (g_main_context_is_owner(g_main_context_default())) {
        work();
        return;
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, glib_detail::run_once<Fn>, new Fn(std::move(work)), glib_detail::destroy<Fn>);
}

// Runs `work` once after `milliseconds` on the default main context; answers the source's id.
template<class Fn>
guint add_timeout_once(guint milliseconds, Fn work)
{
    return g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, glib_detail::run_once<Fn>, new Fn(std::move(work)), glib_detail::destroy<Fn>);
}

// A value handed to a C API as user data, with the notify that destroys it.
template<class T>
struct UserData {
    gpointer data;
    GDestroyNotify destroy;
};

template<class T>
[[nodiscard]] UserData<T> user_data(T value)
{
    return { new T(std::move(value)), glib_detail::destroy<T> };
}

}
