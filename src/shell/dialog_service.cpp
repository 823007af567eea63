/*
 * Serves the page's dialog calls: the command name selects a parser, which turns the JSON
 * arguments into a dialog description, and the presenter shows it. What the user did comes back
 * through a callback that shapes the reply: null for a plain message, true or false for a
 * question, and a path, a list of paths or null for files. A path chosen in a save dialog also
 * goes to the program's hook before the page hears of it.
 */
#include "shell/dialog_service.hpp"

#include "shell/call_refusals.hpp"

namespace vorn::shell {

namespace {

// The fallback stands in for a missing or non-string value, so an okLabel of 3 gives "OK". An
// empty string counts as given and is kept.
std::string text_or(nlohmann::json const& args, char const* key, std::string fallback)
{
    auto it = args.find(key);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

bool flag(nlohmann::json const& args, char const* key)
{
    auto it = args.find(key);
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

// Unknown words give Info, and so does "question": that kind comes from the number of buttons, not
// from the page's word.
MessageKind message_kind(std::string const& kind)
{
    if (kind == "warning")
        return MessageKind::Warning;
    if (kind == "error")
        return MessageKind::Error;
    return MessageKind::Info;
}

// Entries that are no objects are skipped, as are extensions that are no strings. An object
// without a usable extension list is still kept: { "extensions": "json" } becomes a filter with an
// empty name and no extensions.
std::vector<FileFilter> file_filters(nlohmann::json const& args)
{
    std::vector<FileFilter> filters;
    auto found = args.find("filters");
    if (found == args.end() || !found->is_array())
        return filters;
    for (auto const& entry : *found) {
        if (!entry.is_object())
            continue;
        FileFilter filter { text_or(entry, "name", ""), {} };
        if (auto extensions = entry.find("extensions"); extensions != entry.end() && extensions->is_array()) {
            for (auto const& extension : *extensions) {
                if (extension.is_string())
                    filter.extensions.push_back(extension.get<std::string>());
            }
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

// Keeps nothing about an open dialog in its members; what a reply needs travels in the callback
// given to the presenter.
class DialogService final : public ServicePlugin {
public:
    DialogService(std::unique_ptr<DialogPresenter> presenter, SaveChosenHook on_save_chosen)
        : m_presenter(std::move(presenter))
        , m_on_save_chosen(std::move(on_save_chosen))
    {
    }

    std::string_view name() const override { return "dialog"; }
    Result<void> initialise(ServiceHost&) override { return {}; }

    void handle(ServiceCall call, Reply reply) override
    {
        // Arguments that are no object, such as a string or null, count as empty, so the dialog
        // still appears with its defaults. The conditional yields a temporary, which the reference
        // keeps alive to the end of the function.
        auto const& args = call.args.is_object() ? call.args : nlohmann::json::object();
        if (call.command == "message")
            show_message(parse_message_dialog(args, DialogButtons::One), std::move(reply));
        else if (call.command == "ask" || call.command == "confirm")
            show_message(parse_message_dialog(args, DialogButtons::Two), std::move(reply));
        else if (call.command == "open")
            show_files(parse_file_dialog(args, FileDialogMode::Open), std::move(reply));
        else if (call.command == "save")
            show_files(parse_file_dialog(args, FileDialogMode::Save), std::move(reply));
        else
            reply(command_not_supported("plugin:dialog|" + call.command));
    }

private:
    void show_message(MessageDialog dialog, Reply reply)
    {
        // Read before the dialog is moved away. A cancel label marks a question; without one the
        // reply is null whichever way the message was closed.
        bool two_buttons = dialog.cancel_label.has_value();
        m_presenter->show_message(std::move(dialog), [reply = std::move(reply), two_buttons](bool confirmed) {
            reply(two_buttons ? nlohmann::json(confirmed) : nlohmann::json(nullptr));
        });
    }

    void show_files(FileDialog dialog, Reply reply)
    {
        // Both values are taken before the move below, and the callback gets its own copy of the
        // hook, so it does not reach back into the service.
        bool multiple = dialog.multiple;
        bool saving = dialog.mode == FileDialogMode::Save;
        m_presenter->show_file_dialog(std::move(dialog),
            [reply = std::move(reply), multiple, saving, hook = m_on_save_chosen](std::optional<std::vector<std::string>> chosen) {
                if (!chosen)
                    return reply(nlohmann::json(nullptr));
                // The reply is an array even for a single path, and an empty choice gives []. The
                // parser clears multiple for a save, so this return does not bypass the hook.
                if (multiple)
                    return reply(nlohmann::json(*chosen));
                // front() on an empty list would be undefined, so an empty choice is answered like
                // a cancelled dialog.
                if (chosen->empty())
                    return reply(nlohmann::json(nullptr));
                // The one place a page-given path becomes one the program may write.
                if (saving && hook)
                    hook(chosen->front());
                // Replied after the hook has run, so the program already knows the path when the
                // page learns it and asks to write there.
                reply(nlohmann::json(chosen->front()));
            });
    }

    std::unique_ptr<DialogPresenter> m_presenter;
    SaveChosenHook m_on_save_chosen;
};

}

// With two buttons the page's kind is ignored: ask with kind "error" is still a Question. With one
// button cancel_label stays unset, which show_message takes as the sign to reply null.
MessageDialog parse_message_dialog(nlohmann::json const& args, DialogButtons buttons)
{
    MessageDialog dialog;
    dialog.kind = buttons == DialogButtons::Two ? MessageKind::Question : message_kind(text_or(args, "kind", "info"));
    dialog.title = text_or(args, "title", "");
    dialog.message = text_or(args, "message", "");
    dialog.ok_label = text_or(args, "okLabel", "OK");
    if (buttons == DialogButtons::Two)
        dialog.cancel_label = text_or(args, "cancelLabel", "Cancel");
    return dialog;
}

FileDialog parse_file_dialog(nlohmann::json const& args, FileDialogMode save_or_open)
{
    FileDialog dialog;
    bool saving = save_or_open == FileDialogMode::Save;
    // The directory flag is read only when opening, so a save that carries it stays a Save.
    dialog.mode = saving ? FileDialogMode::Save : flag(args, "directory") ? FileDialogMode::OpenFolder
                                                                          : FileDialogMode::Open;
    dialog.title = text_or(args, "title", "");
    dialog.default_path = text_or(args, "defaultPath", "");
    // A save ignores the flag, which keeps its reply a single path and its route through the hook.
    dialog.multiple = !saving && flag(args, "multiple");
    dialog.filters = file_filters(args);
    return dialog;
}

std::unique_ptr<ServicePlugin> make_dialog_service(std::unique_ptr<DialogPresenter> presenter, SaveChosenHook on_save_chosen)
{
    return std::make_unique<DialogService>(std::move(presenter), std::move(on_save_chosen));
}

}
