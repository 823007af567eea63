#include "shell/webkitgtk/window_registry.hpp"

#include "shell/page_function.hpp"

#include <utility>
#include <vector>

namespace vorn::shell::gtk {

namespace {

// GVariant texts are UTF-8 without a NUL, so the arguments travel as the one JSON text the body
// parses, which holds any text. WebKit only borrows the variant: it stays owned here.
Result<void> call_page_function(WebKitWindow& window, std::string_view body, nlohmann::json const& arguments)
{
    auto function = page_function(body, arguments);
    if (!function)
        return tl::unexpected(function.error());
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&builder, "{sv}", PAGE_FUNCTION_PARAMETER.data(), g_variant_new_string(function->arguments.c_str()));
    GVariantPtr variant(g_variant_ref_sink(g_variant_builder_end(&builder)));
    window.call_function(function->body, variant.get());
    return {};
}

}

WindowRegistry::WindowRegistry(WindowOwner& owner)
    : m_owner(owner)
{
}

void WindowRegistry::set_environment(WindowEnvironment environment, ControlledByAutomation automation)
{
    m_environment = std::move(environment);
    m_automation = automation;
}

Result<WebKitWebView*> WindowRegistry::open(WindowSettings settings, ControlledByAutomation automation, FirstPaint first_paint)
{
    if (m_windows.contains(settings.label))
        return make_error(ErrorCode::InvalidArgument, "a window labelled " + settings.label + " exists");
    auto label = settings.label;
    auto created = WebKitWindow::create(std::move(settings), m_environment, m_owner, automation, first_paint);
    if (!created)
        return tl::unexpected(created.error());
    auto* window = m_windows.emplace(std::move(label), std::move(*created)).first->second.get();
    window->start();
    return window->view();
}

void WindowRegistry::remove(WebKitWindow& window)
{
    auto it = m_windows.find(window.label());
    if (it != m_windows.end() && it->second.get() == &window)
        m_windows.erase(it);
}

void WindowRegistry::destroy_all()
{
    // Each destroy removes its window from the map.
    std::vector<std::string> labels;
    for (auto const& [label, window] : m_windows)
        labels.push_back(label);
    for (auto const& label : labels) {
        if (auto it = m_windows.find(label); it != m_windows.end())
            it->second->destroy();
    }
}

Result<WebKitWindow*> WindowRegistry::find(std::string const& label)
{
    auto it = m_windows.find(label);
    if (it == m_windows.end())
        return make_error(ErrorCode::NotFound, "window " + label + " not found");
    return it->second.get();
}

bool WindowRegistry::has_window(std::string const& label) { return m_windows.contains(label); }

Result<void> WindowRegistry::create_window(WindowSettings settings)
{
    // Under a test driver every window must be one it can see and drive.
    return open(std::move(settings), m_automation, FirstPaint::Silent).transform([](WebKitWebView*) {});
}

Result<WebKitWindow*> WindowRegistry::replace(WebKitWindow& stopped, std::string url)
{
    auto settings = stopped.settings();
    settings.url = std::move(url);
    auto label = settings.label;
    // Gone from the map at once: its destroy signal tells the owner.
    stopped.destroy();
    auto opened = open(std::move(settings), m_automation, FirstPaint::Silent);
    if (!opened)
        return tl::unexpected(opened.error());
    return find(label);
}

Result<WebKitWindow*> WindowRegistry::running(std::string const& label, StartAt start)
{
    auto window = find(label);
    if (!window || !(*window)->stopped())
        return window;
    return replace(**window, start == StartAt::Beginning ? (*window)->settings().url : (*window)->uri());
}

Result<void> WindowRegistry::navigate(std::string const& label, std::string const& url)
{
    auto window = find(label);
    if (window && (*window)->stopped())
        return replace(**window, url).transform([](WebKitWindow*) {});
    return window.transform([&](WebKitWindow* found) { found->load(url); });
}

Result<void> WindowRegistry::evaluate_script(std::string const& label, std::string const& script)
{
    // The scripts sent this way steer the page (reload, back, forward); a stopped one's new window
    // loads its last address afresh instead.
    auto window = find(label);
    if (window && (*window)->stopped())
        return running(label, StartAt::LastAddress).transform([](WebKitWindow*) {});
    return window.transform([&](WebKitWindow* found) { found->evaluate(script); });
}

Result<void> WindowRegistry::call_function(std::string const& label, std::string const& body, nlohmann::json const& arguments)
{
    // Runs in the new window's start page, as in a window just made.
    auto window = running(label, StartAt::Beginning);
    if (!window)
        return tl::unexpected(window.error());
    return call_page_function(**window, body, arguments);
}

Result<std::string> WindowRegistry::current_url(std::string const& label)
{
    return find(label).transform([](WebKitWindow* window) { return window->uri(); });
}

Result<void> WindowRegistry::focus(std::string const& label)
{
    return running(label, StartAt::LastAddress).transform([](WebKitWindow* window) { window->present(); });
}

Result<void> WindowRegistry::close(std::string const& label)
{
    return find(label).transform([](WebKitWindow* window) { window->request_close(); });
}

void WindowRegistry::emit(std::string const& event, nlohmann::json const& payload) { emit_to(std::nullopt, event, payload); }

void WindowRegistry::emit_to(std::optional<std::string> const& target, std::string const& event, nlohmann::json const& payload)
{
    auto payload_text = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (auto& [label, window] : m_windows) {
        if (!window->settings().has_bridge || (target && label != *target))
            continue;
        // Data travels as arguments; no script text is built from it.
        (void)call_page_function(*window, "if (window.__VORN_IPC__) window.__VORN_IPC__.emitEvent(name, payload);",
            { { "name", event }, { "payload", payload_text } });
    }
}

}
