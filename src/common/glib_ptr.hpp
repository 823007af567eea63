#pragma once

// Owning handles for GLib objects, for every folder that holds them. The constructor adopts a
// reference; `ref` adds one:
//
//   GObjectPtr<GAppInfo> handler(g_app_info_get_default_for_uri_scheme("steam"));
//   auto view = GObjectPtr<WebKitWebView>::ref_sink(WEBKIT_WEB_VIEW(webkit_web_view_new()));

#include <glib-object.h>
#include <memory>
#include <utility>

namespace vorn {


template<class T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    explicit GObjectPtr(T* adopted)
        : m_ptr(adopted)
    {
    }
    static GObjectPtr ref(T* object) { return GObjectPtr(object ? static_cast<T*>(g_object_ref(object)) : nullptr); }
    // For floating references (widgets not yet in a container).
    static GObjectPtr ref_sink(T* object) { return GObjectPtr(object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr); }

    GObjectPtr(GObjectPtr&& other) noexcept
        : m_ptr(std::exchange(other.m_ptr, nullptr))
    {
    }
    GObjectPtr& operator=(GObjectPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_ptr = std::exchange(other.m_ptr, nullptr);
        }
        return *this;
    }
    GObjectPtr(GObjectPtr const&) = delete;
    GObjectPtr& operator=(GObjectPtr const&) = delete;
    ~GObjectPtr() { reset(); }

    void reset()
    {
        if (m_ptr)
            g_object_unref(std::exchange(m_ptr, nullptr));
    }
    [[nodiscard]] T* get() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr { nullptr };
};

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using UniqueGChar = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
using UniqueGError = std::unique_ptr<GError, GErrorDeleter>;

struct GBytesDeleter {
    void operator()(GBytes* b) const { g_bytes_unref(b); }
};
using UniqueGBytes = std::unique_ptr<GBytes, GBytesDeleter>;

// Connects a callable to a signal; the callable is deleted when the handler is disconnected.
template<class Fn>
gulong connect_signal(gpointer instance, char const* signal, GCallback trampoline, Fn* functor)
{
    return g_signal_connect_data(instance, signal, trampoline, functor,
        [](gpointer data, GClosure*) { delete static_cast<Fn*>(data); }, GConnectFlags(0));
}

}
