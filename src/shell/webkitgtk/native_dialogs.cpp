/*
 * Shows message boxes and file choosers through GTK without blocking the caller. Each request is
 * mapped to GTK's own enums and widgets, shown, and answered later from the dialog's "response"
 * signal, which calls the caller's callback and then lets the dialog go. Both kinds attach to the
 * application's active window.
 */
#include "shell/dialog_service.hpp"

#include "common/glib_ptr.hpp"

#include <gtk/gtk.h>

namespace vorn::shell {

namespace {

GtkWindow* parent_window()
{
    // Without a default application, or without an active window in it, the result is null and the
    // dialog opens with no parent.
    auto* app = g_application_get_default();
    return app ? gtk_application_get_active_window(GTK_APPLICATION(app)) : nullptr;
}

GtkMessageType message_type(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return GTK_MESSAGE_WARNING;
    case MessageKind::Error:
        return GTK_MESSAGE_ERROR;
    case MessageKind::Question:
        return GTK_MESSAGE_QUESTION;
    case MessageKind::Info:
        break;
    }
    return GTK_MESSAGE_INFO;
}

GtkFileChooserAction chooser_action(FileDialogMode mode)
{
    switch (mode) {
    case FileDialogMode::Save:
        return GTK_FILE_CHOOSER_ACTION_SAVE;
    case FileDialogMode::OpenFolder:
        return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    case FileDialogMode::Open:
        break;
    }
    return GTK_FILE_CHOOSER_ACTION_OPEN;
}

// Extensions come without their dot: "png" becomes the pattern "*.png".
void add_filters(GtkFileChooser* chooser, std::vector<FileFilter> const& filters)
{
    for (auto const& wanted : filters) {
        // Floating: the chooser takes it over.
        auto* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, wanted.name.c_str());
        for (auto const& extension : wanted.extensions)
            gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

// Copies the chosen paths out of GTK's strings. A choice that has no local path makes GTK return
// null, and the result is then an empty list.
std::vector<std::string> chosen_files(GtkFileChooser* chooser, bool multiple)
{
    std::vector<std::string> paths;
    if (multiple) {
        UniqueGStringList list(gtk_file_chooser_get_filenames(chooser));
        for (auto* item = list.get(); item; item = item->next)
            paths.emplace_back(static_cast<char*>(item->data));
    } else if (UniqueGChar name(gtk_file_chooser_get_filename(chooser)); name) {
        paths.emplace_back(name.get());
    }
    return paths;
}

class NativeDialogPresenter final : public DialogPresenter {
public:
    // Returns as soon as the box is on screen. Only the OK button gives true; the cancel button,
    // Escape and closing the box all give false. The message is passed as an argument to "%s", so
    // a percent sign in it is shown as it stands.
    void show_message(MessageDialog wanted, std::function<void(bool)> done) override
    {
        // A dialog window is owned by GTK until it is destroyed.
        auto* dialog = gtk_message_dialog_new(parent_window(), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
            message_type(wanted.kind), GTK_BUTTONS_NONE, "%s", wanted.message.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), wanted.title.c_str());
        if (wanted.cancel_label)
            gtk_dialog_add_button(GTK_DIALOG(dialog), wanted.cancel_label->c_str(), GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(GTK_DIALOG(dialog), wanted.ok_label.c_str(), GTK_RESPONSE_OK);
        // Enter answers with OK.
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        connect_signal<void(GtkDialog*, gint)>(dialog, "response", [done = std::move(done)](GtkDialog* answered, gint response) {
            done(response == GTK_RESPONSE_OK);
            gtk_widget_destroy(GTK_WIDGET(answered));
        });
        gtk_widget_show_all(dialog);
    }

    // A dismissed chooser answers nullopt, which keeps it apart from an accepted one whose list
    // may be empty.
    void show_file_dialog(FileDialog wanted, std::function<void(std::optional<std::vector<std::string>>)> done) override
    {
        bool saving = wanted.mode == FileDialogMode::Save;
        auto* native = gtk_file_chooser_native_new(wanted.title.c_str(), parent_window(), chooser_action(wanted.mode), nullptr, nullptr);
        auto* chooser = GTK_FILE_CHOOSER(native);
        gtk_file_chooser_set_select_multiple(chooser, wanted.multiple ? TRUE : FALSE);
        if (saving)
            gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        // A bare name such as "notes.txt" names a file still to be saved, so it only fills the
        // name field. With a slash, as in "/home/me/notes.txt", or when opening, it is a path, and
        // the chooser goes to its folder and selects it.
        if (!wanted.default_path.empty()) {
            if (saving && wanted.default_path.find('/') == std::string::npos)
                gtk_file_chooser_set_current_name(chooser, wanted.default_path.c_str());
            else
                gtk_file_chooser_set_filename(chooser, wanted.default_path.c_str());
        }
        add_filters(chooser, wanted.filters);
        // The chooser is ours until it has answered; the handler holds that reference.
        connect_signal<void(GtkNativeDialog*, gint)>(native, "response",
            [done = std::move(done), multiple = wanted.multiple, owned = std::make_shared<GObjectPtr<GtkFileChooserNative>>(native)](
                GtkNativeDialog* answered, gint response) {
                // The paths are read while the chooser still exists, so the reference is let go
                // last. It sits behind a shared pointer because the handler's captures are const,
                // yet it must be able to reset it.
                if (response != GTK_RESPONSE_ACCEPT)
                    done(std::nullopt);
                else
                    done(chosen_files(GTK_FILE_CHOOSER(answered), multiple));
                // Its last reference: the chooser goes once it has answered.
                owned->reset();
            });
        gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    }
};

}

std::unique_ptr<DialogPresenter> make_native_dialog_presenter() { return std::make_unique<NativeDialogPresenter>(); }

}
