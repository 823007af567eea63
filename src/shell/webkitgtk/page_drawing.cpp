// Picks CPU or GPU drawing for the web processes before WebKit starts them; they inherit the
// environment. A user's own WEBKIT_SKIA_ENABLE_CPU_RENDERING always wins; the program's own is kept
// from what it launches for the user and from its restart, which makes its own choice again.

#include "shell/webkitgtk/page_drawing.hpp"

#include "common/own_environment.hpp"
#include "shell/drawing_choice.hpp"

#include <glib.h>

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <future>
#include <optional>
#include <string>

namespace vorn::shell::gtk {

namespace {

constexpr char const* CPU_RENDERING = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// The GL_RENDERER of the session's default EGL display, or nullopt when no GL context can be made.
std::optional<std::string> probe_gl_renderer()
{
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return std::nullopt;
    std::optional<std::string> renderer;
    EGLint const config_attributes[] = { EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE };
    EGLint const context_attributes[] = { EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE };
    EGLint const surface_attributes[] = { EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE };
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglBindAPI(EGL_OPENGL_ES_API) && eglChooseConfig(display, config_attributes, &config, 1, &count) && count > 0) {
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
        EGLSurface surface = eglCreatePbufferSurface(display, config, surface_attributes);
        if (context != EGL_NO_CONTEXT && surface != EGL_NO_SURFACE && eglMakeCurrent(display, surface, surface, context)) {
            if (auto const* name = glGetString(GL_RENDERER))
                renderer = reinterpret_cast<char const*>(name);
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
    }
    eglTerminate(display);
    eglReleaseThread();
    return renderer;
}

}

PageDrawingProbe::PageDrawingProbe()
    : m_user_choice(g_getenv(CPU_RENDERING) != nullptr)
{
    if (!m_user_choice)
        m_renderer = std::async(std::launch::async, probe_gl_renderer);
}

void PageDrawingProbe::apply()
{
    if (m_user_choice || !m_renderer.valid())
        return;
    if (choose_drawing(m_renderer.get()) == Drawing::Cpu)
        set_own_variable(CPU_RENDERING, "1");
}

}
