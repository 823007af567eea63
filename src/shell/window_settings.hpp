#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

class WindowOps;

enum class LoadEvent {
    Started,
    Finished,
};

// A callback address the window's top-level document was sent to, and who sent it there.
struct CallbackArrival {
    std::string url;
    // The address whose answer redirected the window to the callback (the load's first address,
    // or the last one a redirect led to); for a navigation straight to it, the top-level document
    // that showed when it began, whichever of its frames started it. "" when there is none.
    std::string sender;
    // The address the program last sent the window to: when it made the window or navigated it.
    std::string requested;
};

// Decisions a window's kind makes about its own pages. Each runs on the event-loop thread, returns
// at once and never fails outward; a missing member means the backend's default.
struct WindowHandlers {
    // Once when a page load starts and once when it finishes, with the page's URL.
    std::function<void(WindowOps& windows, std::string const& label, LoadEvent event, std::string const& url)> on_page_load;
    // A page asked for a new window (a link aimed at one, window.open). No native window ever opens.
    std::function<void(WindowOps& windows, std::string const& url)> on_new_window;
    // Before each navigation of the window's view: false refuses it.
    std::function<bool(WindowOps& windows, std::string const& url)> allow_navigation;
    // The engine's navigation decision does not tell a frame's navigation from the page's own. Set,
    // a navigation to the shell's callback scheme passes that decision unjudged and, since none of
    // it ever loads, reaches this only when the window's own top-level document has failed to load
    // it: the engine reports no frame's failed load.
    std::function<void(WindowOps& windows, CallbackArrival const& arrival)> on_callback;
};

struct Size {
    int width { 0 };
    int height { 0 };
};

// An opaque colour, one byte a channel.
struct Colour {
    unsigned char red { 0 };
    unsigned char green { 0 };
    unsigned char blue { 0 };
};

// A CSS custom property at the page's root holding a font-family list, and the list.
struct FontStack {
    std::string property;
    std::vector<std::string> families;
};

// How the program wants one window; the backend maps it onto its toolkit.
struct WindowSettings {
    std::string label;
    std::string title;
    // A path at the asset origin ("index.html") or an absolute URL.
    std::string url;
    Size inner_size { 800, 600 };
    std::optional<Size> min_inner_size;
    bool centred { true };
    bool transparent { false };
    // What the window shows where its page has drawn nothing, from its first pixels on (before the
    // page has loaded at all); none: the engine's own white. A transparent window, where the screen
    // can show one, shows what lies behind it instead.
    std::optional<Colour> background;
    // The page's own choice of that colour, which it keeps in its local storage: the text stored
    // under `key` at the window's origin, made a colour by `colour_of`. None stored, or none that
    // `colour_of` can read, leaves `background`. Only for a page at the asset origin.
    struct StoredColour {
        std::string key;
        std::function<std::optional<Colour>(std::string_view stored)> colour_of;
    };
    std::optional<StoredColour> stored_background;
    // The page's font stacks, as its style sheet sets them: each is narrowed, before the page
    // loads, to the families this system can resolve. Only the window's own page gets them.
    std::vector<FontStack> font_stacks;
    // Empty: the web view's own user agent.
    std::string user_agent;
    // Pages of this window may call the bridge (the embedded interface's window only).
    bool has_bridge { false };
    std::shared_ptr<WindowHandlers const> handlers;
};

}
