/*
 * Shows GTK message boxes and file choosers for the page's dialog commands. handle picks the
 * dialog by command and returns at once; no nested loop waits for the user. The reply moves into a
 * heap record owned by the dialog's "response" handler, which answers the page, closes the dialog
 * and so lets the record go. Missing or mistyped arguments fall back to defaults instead of
 * failing the call.
 */
#include "shell/dialog_service.hpp"

#include "files/chosen_paths.hpp"

#include <gtk/gtk.h>
#include <string>
#include <vector>

namespace vorn::shell {

namespace {

// A value of another type counts as missing: {"title": 5} gives the fallback.
std::string text_or(nlohmann::json const& args, char const* key, std::string fallback)
{
    auto it = args.find(key);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

// A missing or mistyped flag is off.
bool flag(nlohmann::json const& args, char const* key)
{
    auto it = args.find(key);
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

// Null when there is no application or it has no active window; the dialog then opens without a
// parent. The cast needs the default application to be a GtkApplication.
GtkWindow* parent_window()
{
    auto* app = g_application_get_default();
    return app ? gtk_application_get_active_window(GTK_APPLICATION(app)) : nullptr;
}

// Every kind other than "warning" and "error" shows as information, so an unknown one still gives
// a dialog.
GtkMessageType message_type(std::string const& kind)
{
    if (kind == "warning")
        return GTK_MESSAGE_WARNING;
    if (kind == "error")
        return GTK_MESSAGE_ERROR;
    return GTK_MESSAGE_INFO;
}

// What the response handler needs after show_message has returned; it is deleted together with the
// handler's closure.
struct PendingReply {
    Reply reply;
    bool two_buttons;
};

void show_message(nlohmann::json const& args, Reply reply, bool question)
{
    auto kind = text_or(args, "kind", "info");
    // The page's text goes in through "%s", so a percent sign in it is shown and not read as a
    // format. There are no stock buttons because the labels come from the arguments. A question
    // ignores `kind`.
    auto* dialog = gtk_message_dialog_new(parent_window(), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        question ? GTK_MESSAGE_QUESTION : message_type(kind), GTK_BUTTONS_NONE, "%s", text_or(args, "message", "").c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), text_or(args, "title", "").c_str());
    if (question)
        gtk_dialog_add_button(GTK_DIALOG(dialog), text_or(args, "cancelLabel", "Cancel").c_str(), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), text_or(args, "okLabel", "OK").c_str(), GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    g_signal_connect_data(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
        auto* pending = static_cast<PendingReply*>(data);
        // A question answers true for OK alone; Cancel or closing the window gives false. A plain
        // message has nothing to tell and answers null.
        if (pending->two_buttons)
            pending->reply(nlohmann::json(response == GTK_RESPONSE_OK));
        else
            pending->reply(nlohmann::json(nullptr));
        // Comes after the reply, because destroying the dialog disconnects this handler, whose
        // closure owns `pending`.
        gtk_widget_destroy(GTK_WIDGET(d));
    }),
        new PendingReply { std::move(reply), question }, [](gpointer data, GClosure*) { delete static_cast<PendingReply*>(data); },
        GConnectFlags(0));
    gtk_widget_show_all(dialog);
}

// Entries that are not objects and extensions that are not strings are passed over, and the rest
// still apply. The extensions "png" and "jpg" become the patterns "*.png" and "*.jpg" of one
// filter.
void add_filters(GtkFileChooser* chooser, nlohmann::json const& args)
{
    auto filters = args.find("filters");
    if (filters == args.end() || !filters->is_array())
        return;
    for (auto const& entry : *filters) {
        if (!entry.is_object())
            continue;
        auto* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, text_or(entry, "name", "").c_str());
        if (auto extensions = entry.find("extensions"); extensions != entry.end() && extensions->is_array()) {
            for (auto const& extension : *extensions) {
                if (extension.is_string())
                    gtk_file_filter_add_pattern(filter, ("*." + extension.get<std::string>()).c_str());
            }
        }
        // The chooser takes over the new filter's floating reference, so it is not released here.
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

// Keeps the mode of the chooser with its reply, since the mode decides the shape of the answer.
struct PendingChooser {
    Reply reply;
    bool multiple;
    bool saving;
};

// Covers open and save. Saving takes precedence: `directory` and `multiple` then have no effect,
// as a save names exactly one file.
void show_chooser(nlohmann::json const& args, Reply reply, bool saving)
{
    bool directory = flag(args, "directory");
    bool multiple = !saving && flag(args, "multiple");
    auto action = saving ? GTK_FILE_CHOOSER_ACTION_SAVE : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    auto* chooser = gtk_file_chooser_native_new(text_or(args, "title", "").c_str(), parent_window(), action, nullptr, nullptr);
    auto* files = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_select_multiple(files, multiple ? TRUE : FALSE);
    if (saving)
        gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
    if (auto path = text_or(args, "defaultPath", ""); !path.empty()) {
        // A bare name such as "notes.txt" only fills in the name field of a save dialog. A path
        // such as "/tmp/notes.txt" also sets the folder, and so does any default path when
        // opening.
        if (saving && path.find('/') == std::string::npos)
            gtk_file_chooser_set_current_name(files, path.c_str());
        else
            gtk_file_chooser_set_filename(files, path.c_str());
    }
    add_filters(files, args);
    g_signal_connect_data(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
        auto* pending = static_cast<PendingChooser*>(data);
        // Cancelling answers null even when several files were allowed, so the page gets no empty
        // list.
        if (response != GTK_RESPONSE_ACCEPT) {
            pending->reply(nlohmann::json(nullptr));
        } else if (pending->multiple) {
            nlohmann::json paths = nlohmann::json::array();
            // The list and the names in it belong to the caller: each name is freed once the JSON
            // holds its copy, and the list itself after the loop.
            auto* list = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
            for (auto* item = list; item; item = item->next) {
                paths.push_back(static_cast<char*>(item->data));
                g_free(item->data);
            }
            g_slist_free(list);
            pending->reply(std::move(paths));
        } else {
            // Null when the choice has no local file name; the page then gets null, as after a
            // cancel.
            auto* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
            // Remembered before the reply, so the path is already recorded when the page learns of
            // it.
            if (name && pending->saving)
                files::remember_user_chosen_path(name); // the one place a page-given path may be written
            pending->reply(name ? nlohmann::json(name) : nlohmann::json(nullptr));
            g_free(name);
        }
        // A native chooser is not a widget that GTK destroys: the reference from its creation is
        // held until here. Dropping it comes last, as `pending` goes with the handler.
        g_object_unref(dialog);
    }),
        new PendingChooser { std::move(reply), multiple, saving }, [](gpointer data, GClosure*) { delete static_cast<PendingChooser*>(data); },
        GConnectFlags(0));
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

class DialogService final : public ServicePlugin {
public:
    std::string_view name() const override { return "dialog"; }
    Result<void> initialise(ServiceHost&) override { return {}; }

    void handle(ServiceCall call, Reply reply) override
    {
        // Arguments that are not an object are read as an empty one, so the defaults apply. The
        // conditional makes a temporary copy, which the reference keeps alive to the end of the
        // function.
        auto const& args = call.args.is_object() ? call.args : nlohmann::json::object();
        if (call.command == "message")
            show_message(args, std::move(reply), false);
        else if (call.command == "ask" || call.command == "confirm")
            show_message(args, std::move(reply), true);
        else if (call.command == "open")
            show_chooser(args, std::move(reply), false);
        else if (call.command == "save")
            show_chooser(args, std::move(reply), true);
        else
            reply(make_error(ErrorCode::Unsupported, "Command plugin:dialog|" + call.command + " is not supported on this platform"));
    }
};

}

std::unique_ptr<ServicePlugin> make_dialog_service() { return std::make_unique<DialogService>(); }

}
